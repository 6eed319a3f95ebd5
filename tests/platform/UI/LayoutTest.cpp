// Layout groups and the content size fitter: where children land, as offsets from the parent's
// upper-left corner.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "UITestSupport.h"
#include "platform/Camera/Screen.h"
#include "platform/UI/Layout.h"

namespace {

// Left and top insets and size of a child inside its parent, from their screen rects.
struct Placed {
    // Both insets grow inwards from the parent's upper-left corner, so top counts downwards
    // although screen y counts upwards.
    float left, top, width, height;
    // Compares floats exactly, which holds because the cases are chosen to give whole numbers.
    friend bool operator==(const Placed&, const Placed&) = default;
    friend std::ostream& operator<<(std::ostream& os, const Placed& p) {
        return os << "{" << p.left << ", " << p.top << ", " << p.width << ", " << p.height << "}";
    }
};

class UILayoutTest : public UITest {
protected:
    void SetUp() override {
        UITest::SetUp();
        canvas = MakeCanvas("Canvas");
    }
    RectTransform* Parent(Vector2 size) { return MakeRect(canvas, "Parent", {}, size, false); }
    // The starting size of 10 x 10 differs from the sizes the groups are expected to give, so a
    // child that a group passed over shows up. A preferred size of -1 states no preference on that
    // axis.
    RectTransform* Child(RectTransform* parent, float preferredWidth, float preferredHeight) {
        RectTransform* rt = MakeRect(parent, "Child", {}, {10, 10});
        auto* e = rt->gameObject()->AddComponent<LayoutElement>();
        e->preferredWidth = preferredWidth;
        e->preferredHeight = preferredHeight;
        return rt;
    }
    // Lays the parent out at once, without waiting for a frame, then reads where the children
    // ended up. Hidden children are skipped, so an index in the result counts active children; a
    // child with ignoreLayout is still listed.
    static std::vector<Placed> Layout(RectTransform* parent) {
        LayoutRebuilder::ForceRebuildLayoutImmediate(parent);
        const Rect p = parent->screenRect();
        std::vector<Placed> out;
        for (int i = 0; i < parent->childCount(); ++i) {
            auto* child = dynamic_cast<RectTransform*>(parent->GetChild(i));
            if (!child->gameObject()->activeSelf()) continue;
            const Rect r = child->screenRect();
            // Screen y grows upwards, so the top inset is the parent's upper edge minus the
            // child's: 1000 - 960 gives 40.
            out.push_back({r.x - p.x, p.yMax() - r.yMax(), r.width, r.height});
        }
        return out;
    }
    RectTransform* canvas = nullptr;
};

TEST_F(UILayoutTest, HorizontalGroupSizesAndAlignsItsRow) {
    struct Case {
        const char* name;
        bool expand;
        TextAnchor alignment;
        std::vector<Placed> expected;
    };
    // The padding leaves 280 x 90 and the children with their gap need 50 + 10 + 80 = 140, so 140
    // is left over. Centred, the row starts at 10 + 70 = 80 and its top is 5 + (90 - 20) / 2 = 40;
    // at the lower right these are 150 and 75. When expanded, each child gets 70 more, so the
    // widths are 120 and 150.
    const std::vector<Case> cases = {
        {"preferred widths, centred",
         false,
         TextAnchor::MiddleCenter,
         {{80, 40, 50, 20}, {140, 40, 80, 20}}},
        {"preferred widths, lower right",
         false,
         TextAnchor::LowerRight,
         {{150, 75, 50, 20}, {210, 75, 80, 20}}},
        {"surplus shared out", true, TextAnchor::UpperLeft, {{10, 5, 120, 90}, {140, 5, 150, 90}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* row = Parent({300, 100});
        auto* group = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
        group->padding = {10, 10, 5, 5};
        group->spacing = 10;
        group->childAlignment = c.alignment;
        group->childForceExpandWidth = group->childForceExpandHeight = c.expand;
        Child(row, 50, 20);
        Child(row, 80, 20);
        EXPECT_EQ(Layout(row), c.expected);
        // Removed at once, so that the next case starts with a canvas that holds no row.
        DestroyImmediate(row->gameObject());
    }
}

TEST_F(UILayoutTest, SizeFitterGrowsAVerticalListToItsActiveChildren) {
    RectTransform* list = Parent({200, 10});
    // With the pivot on the upper edge, the list grows downwards and its top stays put.
    list->SetPivot({0.5f, 1});
    auto* group = list->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->padding = {0, 0, 10, 10};
    group->spacing = 5;
    group->childForceExpandHeight = false;
    list->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit =
        ContentSizeFitter::FitMode::PreferredSize;
    Child(list, -1, 40);
    Child(list, -1, 60);
    RectTransform* third = Child(list, -1, 40);
    RectTransform* ignored = Child(list, -1, 500);
    // Without this its 500 would count towards the fitted height.
    ignored->GetComponent<LayoutElement>()->ignoreLayout = true;

    auto placed = Layout(list);
    EXPECT_FLOAT_EQ(list->rect().height, 10 + 40 + 5 + 60 + 5 + 40 + 10);
    // The ignored child is active and therefore listed too, but it has no expected place.
    ASSERT_EQ(placed.size(), 4u);
    EXPECT_EQ(placed[0], (Placed{0, 10, 200, 40}));
    // Top padding 10, the first child's 40 and a gap of 5 make 55; the next child follows at 55 +
    // 60 + 5 = 120.
    EXPECT_EQ(placed[1], (Placed{0, 55, 200, 60}));
    EXPECT_EQ(placed[2], (Placed{0, 120, 200, 40}));
    EXPECT_EQ(ignored->sizeDelta(), Vector2(10, 10)) << "an ignored child is left alone";

    // Hiding a child must take away its gap as well as its height: 170 - 40 - 5 = 125. Nothing
    // asks for a rebuild here, so the canvas has to notice the change itself.
    third->gameObject()->SetActive(false);
    Step();  // the canvas lays out again in its LateUpdate
    EXPECT_FLOAT_EQ(list->rect().height, 10 + 40 + 5 + 60 + 10);
}

TEST_F(UILayoutTest, GridFillsCellsFromItsStartCornerAlongItsStartAxis) {
    using G = GridLayoutGroup;
    struct Case {
        const char* name;
        G::Corner corner;
        G::Axis axis;
        G::Constraint constraint;
        std::vector<Vector2> cells;  // left, top of children 0..4
    };
    // Three cells and their gaps need 320 of the 330 width, and two rows need 210 of the 250
    // height, which sets the flexible counts. With two fixed columns the third row starts at 220
    // and runs past the parent's lower edge. From the lower right, the 320 x 210 block itself
    // stays at the upper left, so the first cell is at 220 and not at 330 - 100 = 230.
    const std::vector<Case> cases = {
        {"rows of three that fit",
         G::Corner::UpperLeft,
         G::Axis::Horizontal,
         G::Constraint::Flexible,
         {{0, 0}, {110, 0}, {220, 0}, {0, 110}, {110, 110}}},
        {"two fixed columns",
         G::Corner::UpperLeft,
         G::Axis::Horizontal,
         G::Constraint::FixedColumnCount,
         {{0, 0}, {110, 0}, {0, 110}, {110, 110}, {0, 220}}},
        {"from the lower right",
         G::Corner::LowerRight,
         G::Axis::Horizontal,
         G::Constraint::Flexible,
         {{220, 110}, {110, 110}, {0, 110}, {220, 0}, {110, 0}}},
        {"down the columns",
         G::Corner::UpperLeft,
         G::Axis::Vertical,
         G::Constraint::Flexible,
         {{0, 0}, {0, 110}, {110, 0}, {110, 110}, {220, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* grid = Parent({330, 250});
        auto* group = grid->gameObject()->AddComponent<GridLayoutGroup>();
        group->cellSize = {100, 100};
        group->spacing = {10, 10};
        group->startCorner = c.corner;
        group->startAxis = c.axis;
        group->constraint = c.constraint;
        // Set in every case, though just the fixed-column case may heed it: the flexible rows
        // still hold three cells.
        group->constraintCount = 2;
        for (int i = 0; i < 5; ++i) MakeRect(grid, "Cell", {}, {10, 10});
        const auto placed = Layout(grid);
        // Stops here on a wrong count, since the loop below indexes both lists together.
        ASSERT_EQ(placed.size(), c.cells.size());
        for (size_t i = 0; i < placed.size(); ++i) {
            EXPECT_EQ((Placed{c.cells[i].x, c.cells[i].y, 100, 100}), placed[i]) << "cell " << i;
        }
        DestroyImmediate(grid->gameObject());
    }
}

}  // namespace

// Every kind of layout component in one tree, each holding its layout interfaces at its own place
// in the object: a text, a layout element, a nested group and a size fitter beside a group.
TEST_F(UILayoutTest, MixedElementsInOneTreeEachReportTheirOwnSizes) {
    RectTransform* list = Parent({200, 10});
    list->SetPivot({0.5f, 1});
    auto* group = list->gameObject()->AddComponent<VerticalLayoutGroup>();
    group->childForceExpandHeight = false;
    list->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit =
        ContentSizeFitter::FitMode::PreferredSize;

    RectTransform* label = MakeRect(list, "Label", {}, {10, 10}, false);
    auto* text = label->gameObject()->AddComponent<Text>();
    text->fontSize = 20;
    // Two lines at font size 20 are expected to be 40 high.
    text->text = "one\ntwo";
    Child(list, -1, 30);
    RectTransform* nested = MakeRect(list, "Nested", {}, {10, 10});
    // The nested group has no size of its own to state; it reports its child's 20 plus 5 above and
    // 5 below, 30 in all.
    nested->gameObject()->AddComponent<VerticalLayoutGroup>()->padding = {0, 0, 5, 5};
    Child(nested, -1, 20);
    Child(list, -1, 500)->GetComponent<LayoutElement>()->ignoreLayout = true;

    // The Step at the end of the first round lets the canvas run its own layout, after which the
    // same places must come out again.
    for (int frame = 0; frame < 2; ++frame) {
        SCOPED_TRACE(frame == 0 ? "laid out at once" : "laid out again by the canvas");
        const auto placed = Layout(list);
        EXPECT_FLOAT_EQ(list->rect().height, 40 + 30 + 30);
        ASSERT_EQ(placed.size(), 4u);
        EXPECT_EQ(placed[0], (Placed{0, 0, 200, 40}));
        EXPECT_EQ(placed[1], (Placed{0, 40, 200, 30}));
        EXPECT_EQ(placed[2], (Placed{0, 70, 200, 30}));
        Step();
    }
    // The third line adds 20, and the change has to travel from the text up to the fitted list
    // without a forced rebuild.
    text->text = "one\ntwo\nthree";
    Step();
    EXPECT_FLOAT_EQ(list->rect().height, 60 + 30 + 30);
}

// A canvas lays out only what changed: after each change of something layout reads, the frames
// that follow match a full layout exactly (each frame's canvas layout is set against one), and
// the frames in between lay nothing out.
TEST_F(UILayoutTest, EachChangeLayoutReadsIsLaidOutAsAFullLayoutWould) {
    // Switches on the comparison in the shared LayoutRecord and resets the whole record when the
    // test ends, however it ends, so that later tests do not inherit it.
    struct CheckOn {
        CheckOn() { LayoutRecord::check().enabled = true; }
        ~CheckOn() { LayoutRecord::check() = {}; }
    } on;
    // A row whose group sets its children's widths from their sizes, and a column that keeps
    // its children's heights and is fitted to them.
    RectTransform* row = Parent({300, 100});
    auto* rowGroup = row->gameObject()->AddComponent<HorizontalLayoutGroup>();
    rowGroup->childForceExpandWidth = false;
    // The row leaves heights alone, so a child's own height is an input to layout here and not a
    // result.
    rowGroup->childControlHeight = false;
    RectTransform* fixed = Child(row, 50, 20);
    RectTransform* label = MakeRect(row, "Label", {}, {10, 10}, false);
    Text* text = label->gameObject()->AddComponent<Text>();
    text->text = "abc";
    RectTransform* column = MakeRect(canvas, "Column", {0, -300}, {200, 10}, false);
    auto* columnGroup = column->gameObject()->AddComponent<VerticalLayoutGroup>();
    columnGroup->childControlHeight = false;
    columnGroup->childForceExpandHeight = false;
    column->gameObject()->AddComponent<ContentSizeFitter>()->verticalFit =
        ContentSizeFitter::FitMode::PreferredSize;
    // Without height control these sizes decide the column's fitted height: 40 + 20 = 60 at first,
    // and 90 once the first entry below makes this child 70 high.
    RectTransform* tall = MakeRect(column, "Tall", {}, {10, 40});
    RectTransform* low = MakeRect(column, "Low", {}, {10, 20});

    // The changes build on each other in one tree, so their order counts: the hidden child is
    // shown again before its element is altered, and the move to the row comes after the entries
    // that need both children in the column.
    const std::vector<std::pair<const char*, std::function<void()>>> changes = {
        {"a kept height",
         [&] {
             tall->SetSizeDelta({10, 70});
         }},
        {"a placed child moved",
         [&] {
             // The group owns this position, so a full layout would put the child back; the canvas
             // must therefore treat the write as a change. The next entry does the same by writing
             // localPosition in place, without a Set call.
             fixed->SetAnchoredPosition({33, 44});
         }},
        {"a placed child's local position written", [&] { fixed->localPosition.x += 17; }},
        {"anchors and pivot",
         [&] {
             low->SetAnchorMin({0.2f, 0.5f});
             low->SetPivot({0, 0});
         }},
        {"an offset",
         [&] {
             low->SetOffsetMax({5, 9});
         }},
        {"a text's content", [&] { text->text = "a longer label"; }},
        {"a text's size", [&] { text->fontSize = 30; }},
        {"a child hidden", [&] { fixed->gameObject()->SetActive(false); }},
        {"a child shown", [&] { fixed->gameObject()->SetActive(true); }},
        {"an element's size", [&] { fixed->GetComponent<LayoutElement>()->preferredWidth = 90; }},
        {"an element disabled", [&] { fixed->GetComponent<LayoutElement>()->setEnabled(false); }},
        {"the group's spacing", [&] { rowGroup->spacing = 12; }},
        {"the column's padding", [&] { columnGroup->padding.top = 8; }},
        {"children reordered", [&] { label->SetAsFirstSibling(); }},
        {"a child moved across", [&] { low->SetParent(row, false); }},
        {"the screen turned", [&] { Screen::SetResolution(1920, 1080); }},
    };
    // Lets the first layout settle, so that the frames after a change answer for that change
    // alone.
    Step(3);
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        // The counter runs on through the whole test, so it is compared with its value just before
        // the change.
        const int skippedBefore = LayoutRecord::check().skipped;
        change();
        // Several frames are needed: the early ones take up the change, and a later one must find
        // nothing to do.
        Step(4);
        // Reported without stopping, so the remaining changes are still tried; clearing the list
        // afterwards keeps a difference from being reported again under the next change's name.
        for (const std::string& d : LayoutRecord::check().differences) ADD_FAILURE() << d;
        LayoutRecord::check().differences.clear();
        EXPECT_GT(LayoutRecord::check().skipped, skippedBefore) << "settled, nothing is laid out";
    }
}
