// TreeArena: memory of its own for one short-lived tree of small blocks (a scene file's parsed
// text). A file's tree is made, read into objects and dropped; in the heap its blocks would lie
// between the objects made from it and leave them scattered over twice the pages once it goes.
// While a Fill is open, what this thread allocates with new goes into one reserved region, one
// block after the next; deleting such a block does nothing, and Release hands the pages back
// whole and makes them unreadable, so a block used after its tree is gone stops the program at
// once instead of reading zeros.
#pragma once

#include <cstddef>

namespace platform {

class TreeArena {
public:
    // Takes the region; when another arena holds it (a file read while another's tree lives),
    // this one is inactive and its fills leave new to the heap.
    TreeArena();
    ~TreeArena();  // Release()
    TreeArena(const TreeArena&) = delete;
    TreeArena& operator=(const TreeArena&) = delete;

    // While one is open, the calling thread's new takes its memory from the arena (other threads
    // keep the heap). A block too large for what is left comes from the heap, as does
    // everything when the arena is inactive.
    class Fill {
    public:
        explicit Fill(TreeArena& arena);
        ~Fill();
        Fill(const Fill&) = delete;
        Fill& operator=(const Fill&) = delete;

    private:
        TreeArena* previous_;
    };

    // Everything allocated into the arena must be destroyed, or never touched again, first.
    void Release();

    bool active() const { return active_; }
    std::size_t bytesUsed() const;
    // Whether p lies in the region of the arenas (a block that delete leaves alone).
    static bool Owns(const void* p);

private:
    bool active_ = false;
};

}  // namespace platform
