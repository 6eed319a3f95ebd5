"""The level content: the board model, its solver, the level table, the level scenes and the
pictures of their keys and locks.

A board is a slot set of the main scene with pins standing in some slots; every rope runs
straight between its two pins, posts stand between the slots, and a lock holds two ropes by
their middles at its own point until the key riding a third rope reaches it (when that rope is
freed). A rope that lies clear of every other rope and post is freed. The model keeps clear
margins around the game's tangle distances (0.22 to another rope, 0.5 to a post): closer than
0.12 (0.35 to a post) is tangled, further than 0.45 (0.7) is free, and a board that leaves a
rope in between is never played. Every rope stays taut: its length (each half's, while a lock
holds it) stays within 0.97 to 1.5 of its rest length, also all along a drag (a dragged pin never
comes closer to the other pin than that), and a dragged pin stays where the pin clamp lets it go.

Levels are grown backwards from the solved board (no rope left): each step undoes a drag and
the cascade it set off, putting back a pin where it came from and the ropes that drag freed, so
the drags played forwards win the level, and a rope may be dragged more than once. Posts and
locks are placed before the walk. The solver then finds the fewest drags that win the level on
the model: an iterative-deepening search over boards that skips every board an admissible lower
bound (or an earlier, shallower search) proves cannot be won in the drags left, so each figure
is exact. The level table names the seeds that give each level its place on the difficulty
ramp.
"""
import math
import multiprocessing
import os
import random
from time import monotonic

SPACING = 1.2
BOARD_Z = -0.6  # the board sits a little low so the header has room above it
SETS = {"D4_6": (4, 6), "D6_7": (6, 7), "D6_8": (6, 8)}

TANGLED_BELOW, FREE_ABOVE = 0.12, 0.45      # rope to rope, around 0.22
POST_TANGLED_BELOW, POST_FREE_ABOVE = 0.35, 0.7  # rope to post, around 0.5
TAUT_LOW, TAUT_HIGH = 0.97, 1.5
# A lock holds its two ropes this far either side of its point, across the gap between them.
LOCK_HOLD = 0.04

# Seconds one scripted drag takes in the playthrough (press, 30 frames of moving, a 60-frame
# hold, release and a 40-frame settle, at 0.02 s), and the wait before the first one.
DRAG_SECONDS = (1 + 30 + 60 + 40) * 0.02
LEAD_SECONDS = 155 * 0.02

def slot_position(dimension, index):
    cols, rows = SETS[dimension]
    c, r = index % cols, index // cols
    return ((c - (cols - 1) / 2) * SPACING, ((rows - 1) / 2 - r) * SPACING + BOARD_Z)


def slot_id(dimension, index):
    return "%s_%d" % (dimension.lower(), index)


# ---- geometry of straight ropes -------------------------------------------------------------

def seg_point(p, a, b):
    ax, az = a
    dx, dz = b[0] - ax, b[1] - az
    L = dx * dx + dz * dz
    t = 0 if L == 0 else max(0, min(1, ((p[0] - ax) * dx + (p[1] - az) * dz) / L))
    return math.hypot(p[0] - ax - t * dx, p[1] - az - t * dz)


def seg_seg(a, b, c, d):
    def orient(p, q, r):
        return (q[0] - p[0]) * (r[1] - p[1]) - (q[1] - p[1]) * (r[0] - p[0])
    o1, o2, o3, o4 = orient(a, b, c), orient(a, b, d), orient(c, d, a), orient(c, d, b)
    if o1 * o2 < 0 and o3 * o4 < 0:
        return 0.0
    return min(seg_point(c, a, b), seg_point(d, a, b), seg_point(a, c, d), seg_point(b, c, d))


def poly_poly(p, q):
    return min(seg_seg(p[i], p[i + 1], q[j], q[j + 1]) for i in range(len(p) - 1) for j in range(len(q) - 1))


def poly_point(p, x):
    return min(seg_point(x, p[i], p[i + 1]) for i in range(len(p) - 1))


def dist(a, b):
    return math.hypot(a[0] - b[0], a[1] - b[1])


# ---- the model ------------------------------------------------------------------------------

class Lock:
    def __init__(self, held, key, point):
        self.held = tuple(held)  # the two ropes it holds
        self.key = key           # the rope whose key opens it
        self.point = point
        # Where each held rope's middle is held: either side of the point, across the gap.
        self.holds = {}

    def place_holds(self, m1, m2):
        dx, dz = m1[0] - m2[0], m1[1] - m2[1]
        n = math.hypot(dx, dz) or 1.0
        ux, uz = dx / n, dz / n
        self.holds = {self.held[0]: (self.point[0] + ux * LOCK_HOLD, self.point[1] + uz * LOCK_HOLD),
                      self.held[1]: (self.point[0] - ux * LOCK_HOLD, self.point[1] - uz * LOCK_HOLD)}


class Model:
    """One level on the model. A board is a tuple with, per rope (in `names` order), its pins'
    slots as a * slots + b (pin A in a, pin B in b), or -1 once freed; a lock is closed until
    its key's rope is freed."""

    def __init__(self, dimension, ropes, posts, locks=()):
        self.dimension = dimension
        cols, rows = SETS[dimension]
        self.slots = S = cols * rows
        self.at = [slot_position(dimension, i) for i in range(S)]
        self.names = sorted(ropes, key=lambda n: int(n[1:]))
        self.index = {n: i for i, n in enumerate(self.names)}
        self.start = tuple(ropes[n][0] * S + ropes[n][1] for n in self.names)
        self.posts = list(posts)
        self.locks = list(locks)
        self.rest = [dist(self.at[e // S], self.at[e % S]) for e in self.start]
        # Per rope: the hold point while its lock is closed, and that lock's key rope.
        self.hold = [None] * len(self.names)
        self.key_of = [None] * len(self.names)
        for lock in self.locks:
            for h in lock.held:
                i = self.index[h]
                self.hold[i] = lock.holds[h]
                self.key_of[i] = self.index[lock.key]
        self._pair = {}
        self._post = {}
        self._targets = {}
        self._cover = {}
        self._settled = {}
        self.expanded = 0

    def ends(self, e):
        return e // self.slots, e % self.slots

    # -- shapes: a rope as it lies on the board, as an id ((rope * S * S + ends) * 2 + closed)
    def sid(self, i, e, closed):
        return ((i * self.slots * self.slots + e) << 1) | (1 if closed and self.hold[i] is not None else 0)

    def geometry(self, sid):
        closed = sid & 1
        rest = sid >> 1
        i, e = divmod(rest, self.slots * self.slots)
        a, b = self.at[e // self.slots], self.at[e % self.slots]
        return (a, self.hold[i], b) if closed else (a, b)

    def closed(self, board, i):
        return self.hold[i] is not None and board[self.key_of[i]] >= 0

    def shapes(self, board):
        return [-1 if e < 0 else self.sid(i, e, self.closed(board, i)) for i, e in enumerate(board)]

    def pair(self, s, t):
        """0 clear, 1 tangled, 2 too close to call."""
        key = (s << 24) | t if s <= t else (t << 24) | s
        v = self._pair.get(key)
        if v is None:
            d = poly_poly(self.geometry(s), self.geometry(t))
            v = 1 if d < TANGLED_BELOW else (0 if d > FREE_ABOVE else 2)
            self._pair[key] = v
        return v

    def post(self, s):
        v = self._post.get(s)
        if v is None:
            v = 0
            g = self.geometry(s)
            for p in self.posts:
                d = poly_point(g, p)
                if d < POST_TANGLED_BELOW:
                    v = 1
                    break
                if d <= POST_FREE_ABOVE:
                    v = 2
            self._post[s] = v
        return v

    def taut(self, i, e, closed):
        a, b = self.at[e // self.slots], self.at[e % self.slots]
        rest = self.rest[i]
        if not TAUT_LOW <= dist(a, b) / rest <= TAUT_HIGH:
            return False
        if closed and self.hold[i] is not None:
            h = self.hold[i]
            return all(TAUT_LOW <= dist(p, h) / (rest / 2) <= TAUT_HIGH for p in (a, b))
        return True

    def reach(self, i, e):
        """Whether the pin clamp lets the pins stand this far apart (per axis). The clamp
        holds a dragged pin within the pins' distance / 1.8 (at least 1) of their midpoint
        once the rope is stretched by a tenth; a rope a lock holds may get it at any length."""
        (ax, az), (bx, bz) = self.at[e // self.slots], self.at[e % self.slots]
        if self.hold[i] is not None:
            limit = 2.0 - 0.15
        else:
            limit = max(2.0 * 1.1 * self.rest[i] / 1.8, 2.0) - 0.15
        return abs(ax - bx) <= limit and abs(az - bz) <= limit

    def drag(self, i, frm, other, to):
        """Whether the pin goes straight from slot frm to slot to without coming closer to the
        other pin than the rope's rest length allows: a rope that goes slack on the way, or is
        swung past its other pin, lags behind, looks stretched and clamps the pin short."""
        o = self.at[other]
        return seg_point(o, self.at[frm], self.at[to]) >= TAUT_LOW * self.rest[i]

    def targets(self, i, e, end, closed):
        """(slot, new ends) a pin of rope i may be dragged to from ends e."""
        S = self.slots
        other = e % S if end == 0 else e // S
        frm = e // S if end == 0 else e % S
        key = (i, e, end, closed)
        t = self._targets.get(key)
        if t is None:
            t = []
            for s in range(S):
                if s == other or s == frm:
                    continue
                ne = s * S + other if end == 0 else other * S + s
                if self.taut(i, ne, closed) and self.reach(i, ne) and self.drag(i, frm, other, s):
                    t.append((s, ne))
            self._targets[key] = t
        return t

    def status(self, shapes, i):
        """1 tangled, 0 free, 2 too close to call."""
        s = shapes[i]
        v = self.post(s)
        if v == 1:
            return 1
        unclear = v == 2
        pair = self.pair
        for j, t in enumerate(shapes):
            if j == i or t < 0:
                continue
            v = pair(s, t)
            if v == 1:
                return 1
            if v == 2:
                unclear = True
        return 2 if unclear else 0

    def settle(self, board):
        """Frees ropes (and opens locks) until nothing more goes; None when a rope is left too
        close to call (a lock that opens lets its ropes lie straight at once)."""
        key = board
        if key in self._settled:
            return self._settled[key]
        v = self._settle(board)
        self._settled[key] = v
        return v

    def _settle(self, board):
        board = list(board)
        while True:
            shapes = self.shapes(board)
            freed = [i for i, e in enumerate(board) if e >= 0 and self.status(shapes, i) == 0]
            if not freed:
                break
            for i in freed:
                board[i] = -1
        for i, e in enumerate(board):
            if e >= 0 and self.status(shapes, i) == 2:
                return None
        return tuple(board)

    def moves(self, board):
        """(rope, end, from, to, next board) for every drag the model allows. The board given is
        settled: every rope on it is tangled."""
        self.expanded += 1
        S = self.slots
        used = set()
        for e in board:
            if e >= 0:
                used.add(e // S)
                used.add(e % S)
        shapes = self.shapes(board)
        alive = [i for i, e in enumerate(board) if e >= 0]
        pair, post = self.pair, self.post
        # Per rope: the ropes it is tangled with, and whether a post holds it.
        held_by = {}
        on_post = {}
        for i in alive:
            on_post[i] = post(shapes[i]) == 1
            held_by[i] = [j for j in alive if j != i and pair(shapes[i], shapes[j]) == 1]
        for i in alive:
            e = board[i]
            closed = self.closed(board, i)
            others = [j for j in alive if j != i]
            # Ropes that stay tangled whatever rope i does.
            safe = [on_post[j] or any(k != i for k in held_by[j]) for j in others]
            for end in (0, 1):
                for s, ne in self.targets(i, e, end, closed):
                    if s in used:
                        continue
                    sid = self.sid(i, ne, closed)
                    mine = 1 if post(sid) == 1 else 0
                    quick = True
                    for n, j in enumerate(others):
                        if pair(sid, shapes[j]) == 1:
                            mine = 1
                        elif not safe[n]:
                            quick = False
                    if quick and mine == 1:
                        nb = board[:i] + (ne,) + board[i + 1:]
                    else:
                        nb = self.settle(board[:i] + (ne,) + board[i + 1:])
                        if nb is None:
                            continue
                    yield i, end, e // S if end == 0 else e % S, s, nb

    def lower_bound(self, board):
        """Drags still needed at least: every rope on a post must move, and of every two ropes
        that cross, one must (the smallest cover of the crossings). A rope a closed lock holds
        counts only with what holds it in both of its shapes."""
        alive = [i for i, e in enumerate(board) if e >= 0]
        if not alive:
            return 0
        forms = {}
        for i in alive:
            forms[i] = [self.sid(i, board[i], False)]
            if self.closed(board, i):
                forms[i].append(self.sid(i, board[i], True))
        must = 0
        for i in alive:
            if all(self.post(f) == 1 for f in forms[i]):
                must |= 1 << i
        edges = []
        for x in alive:
            if must >> x & 1:
                continue
            for y in alive:
                if y <= x or must >> y & 1:
                    continue
                if all(self.pair(f, g) == 1 for f in forms[x] for g in forms[y]):
                    edges.append((1 << x) | (1 << y))
        return max(bin(must).count("1") + self.cover(tuple(edges)), 1)

    def cover(self, edges):
        """Size of the smallest set of ropes that touches every edge (bit masks of two ropes)."""
        v = self._cover.get(edges)
        if v is None:
            v = 0
            if edges:
                nodes = 0
                for e in edges:
                    nodes |= e
                bits = [1 << k for k in range(nodes.bit_length()) if nodes >> k & 1]
                v = len(bits)
                for size in range(1, len(bits)):
                    if any(all(m & e for e in edges) for m in _masks(bits, size)):
                        v = size
                        break
            self._cover[edges] = v
        return v

    def all_tangled(self, board):
        shapes = self.shapes(board)
        return all(self.status(shapes, i) == 1 for i in range(len(board)))

    def check(self, solution):
        """Plays moves [(rope index, end, to slot)] from the start; the board reached, or None."""
        S = self.slots
        board = self.start
        for i, end, to in solution:
            e = board[i]
            if e < 0:
                return None
            used = {s for f in board if f >= 0 for s in self.ends(f)}
            if to in used:
                return None
            ne = to * S + e % S if end == 0 else (e // S) * S + to
            closed = self.closed(board, i)
            frm, other = (e // S, e % S) if end == 0 else (e % S, e // S)
            if not (self.taut(i, ne, closed) and self.reach(i, ne) and self.drag(i, frm, other, to)):
                return None
            board = self.settle(board[:i] + (ne,) + board[i + 1:])
            if board is None:
                return None
        return board

    def solve(self, upper=None, progress=None):
        """The fewest drags, by iterative deepening: depth-first searches for a bound k from the
        start's lower bound up, each skipping boards that an admissible lower bound (or an
        earlier search) proves cannot be won within the drags left, so the first bound that
        wins is the fewest. Every board proved to need more than k drags is remembered with
        that figure, so no board is searched twice for the same budget. `upper` is a known
        solution's length (the search never needs to go past it); `progress(depth, searched)`
        hears of every finished bound. Returns (drags, moves): exact, never a guess."""
        start = self.start
        if self.settle(start) != start:
            raise ValueError("the start board is not settled")
        self.searched = 0
        self._beyond = {}  # board -> k: proved to need more than k drags
        bound = self.lower_bound(start)
        while True:
            path = self._deepen(start, bound)
            if path is not None:
                return bound, path
            if progress:
                progress(bound, self.searched)
            if upper is not None and bound >= upper:
                raise ValueError("the known solution was not found")
            bound += 1

    def _deepen(self, board, budget):
        """The moves that win `board` within `budget` drags, or None (then proved impossible)."""
        if max(board) < 0:
            return []
        if self._beyond.get(board, -1) >= budget or self.lower_bound(board) > budget:
            return None
        self.searched += 1
        # Children in the order the moves come (rope by rope), as a breadth-first search would
        # meet them: the solution found is the first of the shortest in that order.
        for i, end, frm, to, nb in self.moves(board):
            rest = self._deepen(nb, budget - 1)
            if rest is not None:
                return [(i, end, frm, to)] + rest
        self._beyond[board] = budget
        return None


def _masks(bits, size):
    if size == 0:
        yield 0
        return
    for k in range(len(bits) - size + 1):
        for rest in _masks(bits[k + 1:], size - 1):
            yield bits[k] | rest


# ---- making levels --------------------------------------------------------------------------

def _side_by_side(rng, dimension, used):
    """Two ropes of the same length and direction, one slot apart: where a lock will hold them."""
    cols, rows = SETS[dimension]
    for _ in range(200):
        length = rng.choice((2, 3))
        dc, dr = rng.choice(((1, 0), (0, 1)))
        oc, orow = dr, dc  # the second rope lies one slot across
        c, r = rng.randrange(cols), rng.randrange(rows)
        ends = [(c, r), (c + dc * length, r + dr * length), (c + oc, r + orow),
                (c + dc * length + oc, r + dr * length + orow)]
        if not all(0 <= x < cols and 0 <= y < rows for x, y in ends):
            continue
        slots = [y * cols + x for x, y in ends]
        if any(s in used for s in slots):
            continue
        return (slots[0], slots[1]), (slots[2], slots[3])
    return None


# ---- growing levels backwards -----------------------------------------------------------------

# Every rope's length, wherever the walk puts it (at the start, at least LONG_ENOUGH).
SHORTEST, LONG_ENOUGH, LONGEST = 1.2, 1.5, 4.6
# Floating point slack kept inside each rope's window of rest lengths.
REST_SLACK = 1e-6
# No pin stands closer than this to another rope's line, on any board of the walk: a pin on a
# rope's body (or two ropes lying along one row) reads as one rope.
PIN_CLEAR = 0.35


def _rest_window(model, e_from, e_to, end):
    """The rest lengths for which dragging pin `end` from ends e_from to ends e_to is a drag the
    model allows (taut where it lands, within the pin clamp's reach, never swung past the other
    pin): (lowest, highest)."""
    S = model.slots
    a, b = model.at[e_to // S], model.at[e_to % S]
    d = dist(a, b)
    lo, hi = d / TAUT_HIGH, d / TAUT_LOW
    m = max(abs(a[0] - b[0]), abs(a[1] - b[1]))
    if m > 2.0 - 0.15:
        lo = max(lo, (m + 0.15) * 1.8 / 2.2)
    frm, other = (e_from // S, e_from % S) if end == 0 else (e_from % S, e_from // S)
    to = e_to // S if end == 0 else e_to % S
    hi = min(hi, seg_point(model.at[other], model.at[frm], model.at[to]) / TAUT_LOW)
    return lo + REST_SLACK, hi - REST_SLACK


class _Walk:
    """A board grown backwards from the solved one (no rope left): each step undoes a drag and
    its cascade, so the drags played forwards win it. Ropes a lock holds stay where the lock
    was placed; every other rope keeps the window of rest lengths that keeps all its later
    positions and drags legal, and where it stands now is always inside it (the walk may stop
    after any step)."""

    def __init__(self, rng, dimension, rope_count, posts, pairs):
        self.rng = rng
        cols, rows = SETS[dimension]
        S = cols * rows
        self.S = S
        at = [slot_position(dimension, i) for i in range(S)]
        self.at = at
        ropes = {"r%d" % i: (0, 1) for i in range(rope_count)}
        held, locks = {}, []
        for p in range(pairs):
            two = _side_by_side(rng, dimension, {s for e in held.values() for s in e})
            if two is None:
                raise RuntimeError("no room for a lock")
            x, y = "r%d" % (2 * p), "r%d" % (2 * p + 1)
            held[x], held[y] = two
        ropes.update(held)
        mid = {n: ((at[e[0]][0] + at[e[1]][0]) / 2, (at[e[0]][1] + at[e[1]][1]) / 2) for n, e in held.items()}
        for p in range(pairs):
            x, y = "r%d" % (2 * p), "r%d" % (2 * p + 1)
            # The first lock's key is the rope whose drag opens it (chosen by the walk); each
            # later lock's key rides a rope the one before holds, so they open in a chain.
            key = None if p == 0 else rng.choice(locks[-1].held)
            lock = Lock((x, y), key, ((mid[x][0] + mid[y][0]) / 2, (mid[x][1] + mid[y][1]) / 2))
            lock.place_holds(mid[x], mid[y])
            locks.append(lock)
        self.locks = locks
        self.held = [i for i in range(2 * pairs)]
        self.held_ends = {int(n[1:]): e[0] * S + e[1] for n, e in held.items()}
        self.model = Model(dimension, ropes, posts, [l for l in locks if l.key is not None])
        m = self.model
        # Locks whose key is still to be chosen: their ropes are held all the same.
        for lock in locks:
            for h in lock.held:
                m.hold[m.index[h]] = lock.holds[h]
        self.board = tuple([-1] * rope_count)
        if pairs:
            # Open, the locks' ropes lie clear of each other and of the posts (a rope still to
            # come stands in for the first lock's key, so every lock reads open).
            for h in self.held:
                m.key_of[h] = rope_count - 1
            alone = tuple(self.held_ends.get(k, -1) for k in range(rope_count))
            if m.settle(alone) != self.board:
                raise RuntimeError("the locked ropes hold each other")
        self.window = [(0.0, float("inf"))] * rope_count
        self.history = []  # (rope, end, from slot, to slot) of each drag, last drag first

    def set_key(self, key):
        m = self.model
        self.locks[0].key = m.names[key]
        for lock in self.locks:
            k = m.index[lock.key]
            for h in lock.held:
                m.key_of[m.index[h]] = k
        m.locks = list(self.locks)
        m._settled = {}

    def _free_slots(self, board):
        used = set()
        for e in board:
            if e >= 0:
                used.add(e // self.S)
                used.add(e % self.S)
        return [s for s in range(self.S) if s not in used]

    def _pairs_between(self, slots, lo, hi):
        at, S = self.at, self.S
        return [a * S + b for n, a in enumerate(slots) for b in slots[n + 1:] if lo <= dist(at[a], at[b]) <= hi]

    def _clear_of(self, i, e, board):
        """Whether rope i at ends e lies clear of every post and of the ropes on `board`."""
        m = self.model
        s = m.sid(i, e, False)
        if m.post(s) != 0:
            return False
        shapes = m.shapes(board)
        return all(t < 0 or m.pair(s, t) == 0 for j, t in enumerate(shapes) if j != i)

    def _pins_clear(self, board, changed):
        """Whether, between the ropes changed and every other rope on `board`, each pin stands
        clear of the other rope's line."""
        m = self.model
        shapes = m.shapes(board)
        alive = [k for k, e in enumerate(board) if e >= 0]
        for c in changed:
            if board[c] < 0:
                continue
            line_c = m.geometry(shapes[c])
            pins_c = [m.at[s] for s in m.ends(board[c])]
            for k in alive:
                if k == c:
                    continue
                line_k = m.geometry(shapes[k])
                if any(poly_point(line_k, p) < PIN_CLEAR for p in pins_c):
                    return False
                if any(poly_point(line_c, m.at[s]) < PIN_CLEAR for s in m.ends(board[k])):
                    return False
        return True

    def propose(self, extra_chance, must_add, lock_step):
        """One backward step from the current board, or None: (board before the drag, rope,
        its new window, the drag)."""
        rng, m, S, at = self.rng, self.model, self.S, self.at
        board = self.board
        movable = [i for i in range(len(board)) if i not in self.held]
        alive = [i for i in movable if board[i] >= 0]
        unborn = [i for i in movable if board[i] < 0]
        free = self._free_slots(board)
        if lock_step or not alive or (unborn and (must_add or rng.random() < len(unborn) / (len(unborn) + len(alive)))):
            if not unborn:
                return None
            i = rng.choice(unborn)
            room = free
            if lock_step:
                reserved = {s for e in self.held_ends.values() for s in (e // S, e % S)}
                room = [s for s in free if s not in reserved]
            # A rope the drag frees lands clear of everything that stays.
            places = [e for e in self._pairs_between(room, SHORTEST, LONGEST) if self._clear_of(i, e, board)]
            if not places:
                return None
            e_to = rng.choice(places)
            window = (0.0, float("inf"))
        else:
            i = rng.choice(alive)
            e_to = board[i]
            window = self.window[i]
        end = rng.randrange(2)
        pin, other = (e_to // S, e_to % S) if end == 0 else (e_to % S, e_to // S)
        free = [s for s in free if s != pin and s != other]
        before = list(board)
        before[i] = -1
        taken = {pin, other}
        if lock_step:
            for h, e in self.held_ends.items():
                before[h] = e
                taken |= {e // S, e % S}
            self.set_key(i)
        # Where the pin may have come from: a drag the model allows for some rest length inside
        # the rope's window, that length being where it stood.
        starts = []
        for frm in free:
            if frm in taken:
                continue
            e_from = frm * S + other if end == 0 else other * S + frm
            length = dist(at[frm], at[other])
            if not LONG_ENOUGH <= length <= LONGEST:
                continue
            lo, hi = _rest_window(m, e_from, e_to, end)
            lo, hi = max(lo, window[0]), min(hi, window[1])
            if lo <= length <= hi:
                starts.append((frm, e_from, lo, hi))
        if not starts:
            return None
        extra = not lock_step and unborn and rng.random() < extra_chance
        if not extra:
            # Without a rope of its own to hold, the old place must be tangled already.
            shapes = m.shapes(before)
            starts = [st for st in starts if m.post(m.sid(i, st[1], False)) == 1 or
                      any(t >= 0 and m.pair(m.sid(i, st[1], False), t) == 1 for t in shapes)]
            if not starts:
                return None
        frm, e_from, lo, hi = rng.choice(starts)
        before[i] = e_from
        taken |= {frm}
        if extra:
            # A rope that only this rope's old place holds: freed by the same drag.
            j = rng.choice([k for k in unborn if k != i] or [None])
            if j is not None:
                held_by_i = m.sid(i, e_from, False)
                places = [e for e in self._pairs_between([s for s in free if s not in taken], LONG_ENOUGH,
                                                         LONGEST - 0.1)
                          if m.pair(m.sid(j, e, False), held_by_i) == 1]
                if not places:
                    return None
                before[j] = rng.choice(places)
        before = tuple(before)
        changed = [k for k in range(len(board)) if before[k] != board[k]]
        if not self._pins_clear(before, changed):
            return None
        # Before the drag every rope is tangled; the drag and its cascade leave the board it
        # came from.
        if m.settle(before) != before:
            return None
        after = before[:i] + (e_to,) + before[i + 1:]
        if m.settle(after) != board:
            return None
        return before, i, (lo, hi), (i, end, frm, pin)

    def step(self, before, i, window, drag, lock_step=False):
        if lock_step:
            self.set_key(i)
        self.board = before
        self.window = self.window[:i] + [window] + self.window[i + 1:]
        self.history.append(drag)


def grow_level(seed, dimension, rope_count, steps, posts=0, pairs=0, choices=8, extra=0.3, attempts=200):
    """A tangled board grown backwards by `steps` undone drags from the solved one, with `posts`
    posts (placed first) and `pairs` locks (a chain when two). Each step takes, of `choices`
    steps that the model allows, the one whose board has the highest lower bound. Returns
    (model, known solution) with the start board's ropes at their rest lengths."""
    rng = random.Random(seed)
    cols, rows = SETS[dimension]
    cells = [((c - (cols - 2) / 2) * SPACING, ((rows - 2) / 2 - r) * SPACING + BOARD_Z)
             for r in range(rows - 1) for c in range(cols - 1)]
    for _attempt in range(attempts):
        placed = rng.sample(cells, posts)
        try:
            walk = _Walk(rng, dimension, rope_count, placed, pairs)
        except RuntimeError:
            continue
        ok = True
        for n in range(steps):
            left = steps - n
            unborn = sum(1 for k, e in enumerate(walk.board) if e < 0 and k not in walk.held)
            best = None
            found = 0
            for _try in range(60 * choices):
                p = walk.propose(1.0 if unborn > left else extra, unborn >= left, pairs > 0 and n == 0)
                if p is None:
                    continue
                score = (walk.model.lower_bound(p[0]), rng.random())
                if best is None or score > best[0]:
                    best = (score, p)
                found += 1
                if found >= choices:
                    break
            if best is None:
                ok = False
                break
            walk.step(*best[1], lock_step=pairs > 0 and n == 0)
        if not ok or min(walk.board) < 0:
            continue
        m = walk.model
        ropes = {m.names[k]: m.ends(e) for k, e in enumerate(walk.board)}
        model = Model(dimension, ropes, placed, walk.locks if pairs else ())
        if model.settle(model.start) != model.start or not model.all_tangled(model.start):
            continue
        if any(not model.taut(k, e, model.closed(model.start, k)) for k, e in enumerate(model.start)):
            continue
        known = [(i, end, to) for i, end, _frm, to in reversed(walk.history)]
        board = model.check(known)
        if board is None or max(board) >= 0:
            continue
        return model, known
    raise RuntimeError("no level for seed %d" % seed)


# ---- scenes ---------------------------------------------------------------------------------

ROPE_BODY = {"type": "Rope", "spacing": 0.1, "particleRadius": 0.08, "thickness": 0.2,
             "groups": [{"name": "start", "first": 0, "count": 1}, {"name": "middle", "at": 0.5, "count": 1},
                        {"name": "end", "first": -1, "count": 1}]}


def rope_template():
    """The rope: its view and the attachments on the root, the simulated rope with its cursor
    and renderer on a child, so a freed rope's pins outlive the rope long enough to pop."""
    return {
        "name": "Rope", "id": "root",
        "components": [
            {"type": "RopeView", "pinViews": ["root/Pin A", "root/Pin B"], "rope": "root/Line", "cursor": "root/Line"},
            {"type": "ParticleAttachment", "target": "root/Pin A", "particleGroup": "start", "attachmentType": "Static"},
            {"type": "ParticleAttachment", "target": "root/Pin B", "particleGroup": "end", "attachmentType": "Static"}],
        "children": [
            {"name": "Line", "id": "line", "components": [
                dict(ROPE_BODY, path=[[0, 0.08, 0], [1, 0.08, 0]]),
                {"type": "RopeCursor"},
                {"type": "MeshRenderer", "sharedMaterials": [{"asset": "Materials/Rope Red"}]}]},
            {"template": "Prefabs/Pin", "name": "Pin A", "components": [{"type": "PinView", "ropeView": "root"}]},
            {"template": "Prefabs/Pin", "name": "Pin B", "components": [{"type": "PinView", "ropeView": "root"}]}]}


def _rope_entry(model, i, lock_of, key_of):
    rid = model.names[i]
    a, b = model.ends(model.start[i])
    (ax, az), (bx, bz) = model.at[a], model.at[b]
    entry = {"template": "Prefabs/Rope", "name": "Rope " + rid[1:], "id": rid,
             "overrides": {"Pin A": {"position": [ax, 0, az]}, "Pin B": {"position": [bx, 0, bz]},
                           "Line": {"components": [{"type": "Rope", "path": [[ax, 0.08, az], [bx, 0.08, bz]]}]}}}
    if rid in key_of:
        entry["components"] = [{"type": "RopeView", "keyView": "key" + rid[1:]}]
    if rid in lock_of:
        # The lock holds the rope's middle from a child of its own, so the template's two
        # attachments stay as they are.
        lock, slot = lock_of[rid]
        entry["children"] = [{"name": "Hold", "components": [
            {"type": "ParticleAttachment", "rope": rid + "/Line", "target": "%s/T%d" % (lock, slot),
             "particleGroup": "middle", "attachmentType": "Dynamic"}]}]
    return entry


# ---- keys and locks ---------------------------------------------------------------------------

# A key rides its rope between these fractions of its length, never on its own pins.
KEY_ALONG = (0.2, 0.8)
KEY_ALONG_STEPS = 24
# Clear of pins and locks by this much is enough; beyond it the key keeps off other ropes.
KEY_CLEAR_ENOUGH, KEY_OFF_BODIES = 0.75, 0.4
# Pictures lie flat on the board, turned as the main camera is, so they face it upright.
FLAT = [90, 0, 0]
# The key's badge, 128 pixels wide, is half a unit across.
KEY_PIXELS_PER_UNIT = 256


def write_pictures(write, assets):
    """The key's badge (tinted by its rope's colour at play: the rim and the key take it, the face
    and the dark edge stay dark) and the padlock, drawn like the other pictures."""
    from content_dialogs import _circle, _flat, _picture, _ring, _rounded_rect, _write_pictures
    dark = (0.106, 0.153, 0.2, 1)

    def key_shape(x, y):
        # A key lying along the diagonal: the bow up left, the bit down right.
        u, v = (x - 64 + y - 64) / math.sqrt(2) + 3, (y - 64 - (x - 64)) / math.sqrt(2) + 4
        bow = abs(math.hypot(u + 20, v) - 11) - 5.5
        shaft = max(abs(v) - 4.5, -10 - u, u - 32)
        teeth = min(max(abs(u - 27) - 4.5, v, -v - 15), max(abs(u - 15) - 4, v, -v - 11))
        return min(bow, shaft, teeth)

    def shackle(x, y):
        # The upper half of a ring on two short legs.
        arc = max(abs(math.hypot(x - 64, y - 70) - 24) - 7, 70 - y)
        return min(arc, _rounded_rect(33, 56, 47, 71, 0)(x, y), _rounded_rect(81, 56, 95, 71, 0)(x, y))

    def keyhole(x, y):
        return min(math.hypot(x - 64, y - 44) - 8, max(abs(x - 64) - 3.5, abs(y - 34) - 10))

    pictures = {
        # Shown smaller than the others, so that it sits on its rope clear of the pins beside it.
        "BoardKey": _picture(assets, "BoardKey", 128, 128, [
            (_circle(64, 64, 63), _flat(dark)),
            (_circle(64, 64, 59), _flat((1, 1, 1, 1))),
            (_circle(64, 64, 50), _flat(dark)),
            (key_shape, _flat((1, 1, 1, 1)))]),
        "BoardLock": _picture(assets, "BoardLock", 128, 128, [
            (lambda x, y: shackle(x, y) - 3, _flat(dark)),
            (shackle, _flat((0.8, 0.83, 0.87, 1))),
            (_rounded_rect(20, 8, 108, 74, 14), _flat(dark)),
            (_rounded_rect(24, 12, 104, 70, 11), _flat((0.86, 0.6, 0.12, 1))),
            (_rounded_rect(24, 18, 104, 70, 11), _flat((0.98, 0.78, 0.24, 1))),
            (keyhole, _flat(dark)),
            (_ring(64, 44, 12, 1.5), _flat((0.72, 0.5, 0.08, 1)))]),
    }
    pictures["BoardKey"][1]["pixelsPerUnit"] = KEY_PIXELS_PER_UNIT
    _write_pictures(write, pictures)


def _rope_path(model, k):
    """Where rope k lies at the start: pin A, the hold of a closed lock, pin B."""
    a, b = model.ends(model.start[k])
    return [model.at[a]] + ([model.hold[k]] if model.hold[k] is not None else []) + [model.at[b]]


def _point_along(path, t):
    lengths = [dist(path[i], path[i + 1]) for i in range(len(path) - 1)]
    s = t * sum(lengths)
    for i, length in enumerate(lengths):
        if s <= length or i == len(lengths) - 1:
            u = 0.0 if length == 0 else min(1.0, s / length)
            return (path[i][0] + u * (path[i + 1][0] - path[i][0]), path[i][1] + u * (path[i + 1][1] - path[i][1]))
        s -= length


def key_along(model, k):
    """The fraction of rope k's length where its key rides, and that point: clear of every other
    rope's pin, of every lock and of its own pins (as far as it goes, up to KEY_CLEAR_ENOUGH),
    then off the other ropes' bodies (up to KEY_OFF_BODIES), then nearest the middle, so that
    it reads as this rope's."""
    path = _rope_path(model, k)
    clear = [model.at[e] for j in range(len(model.names)) if j != k for e in model.ends(model.start[j])]
    clear += [lock.point for lock in model.locks] + [path[0], path[-1]]
    bodies = [_rope_path(model, j) for j in range(len(model.names)) if j != k]
    lo, hi = KEY_ALONG
    best = None
    for step in range(KEY_ALONG_STEPS + 1):
        t = lo + (hi - lo) * step / KEY_ALONG_STEPS
        p = _point_along(path, t)
        off = min([poly_point(b, p) for b in bodies] + [KEY_OFF_BODIES])
        score = (round(min([dist(p, c) for c in clear] + [KEY_CLEAR_ENOUGH]), 6), round(off, 6), -abs(t - 0.5))
        if best is None or score > best[0]:
            best = (score, t, p)
    return round(best[1], 4), best[2]


def level_scene(name, model, moves, time):
    lock_of, key_of, extra = {}, {}, []
    for n, lock in enumerate(model.locks):
        lid = "lock%d" % n
        for slot, h in enumerate(lock.held, 1):
            lock_of[h] = (lid, slot)
        key_of[lock.key] = lid
        along, (kx, kz) = key_along(model, model.index[lock.key])
        h1, h2 = [lock.holds[h] for h in lock.held]
        extra += [
            {"name": "Key %d" % n, "id": "key" + lock.key[1:], "position": [kx, 0.3, kz], "rotation": FLAT,
             "components": [{"type": "KeyView", "ropeView": lock.key, "lockView": lid, "along": along,
                             "badge": "key" + lock.key[1:]},
                            {"type": "SpriteRenderer", "sprite": {"asset": "Sprites/UI/BoardKey"}, "sortingOrder": 5}]},
            {"name": "Lock %d" % n, "id": lid, "position": [lock.point[0], 0.3, lock.point[1]],
             "components": [{"type": "LockView", "anim": lid, "ropeView1": lock.held[0], "ropeView2": lock.held[1],
                             "t1": lid + "/T1", "t2": lid + "/T2"},
                            {"type": "Animator", "defaultState": "Closed",
                             "states": [{"name": "Closed", "length": 1, "loop": True}, {"name": "Unlock", "length": 0.3}]}],
             "children": [{"name": "T%d" % s, "position": [h[0] - lock.point[0], -0.3, h[1] - lock.point[1]]}
                          for s, h in ((1, h1), (2, h2))] + [
                 {"name": "Padlock", "rotation": FLAT, "components": [
                     {"type": "SpriteRenderer", "sprite": {"asset": "Sprites/UI/BoardLock"}, "sortingOrder": 5}]}]}]
    children = [_rope_entry(model, i, lock_of, key_of) for i in range(len(model.names))]
    children += [{"template": "Prefabs/Post", "name": "Post %d" % i, "position": [p[0], 0, p[1]]}
                 for i, p in enumerate(model.posts)]
    children += extra
    return {"objects": [{"name": name, "components": [
        {"type": "LevelView", "circleDimension": model.dimension, "moves": moves, "time": time},
        {"type": "RopeSolver"}, {"type": "RopeFixedUpdater", "substeps": 3}], "children": children}]}


# ---- the shipped levels ---------------------------------------------------------------------

# name: (seed, slot set, ropes, undone drags, posts, locks, fewest drags). Each board is grown
# backwards from the solved one by the undone drags; the seed is the first one from the level's
# own seed base that gives the fewest drags the last column asks for (python3
# tools/content_levels.py finds it), so the climb is what the table says.
LEVELS = [
    ("Level 0", 1000, "D4_6", 2, 1, 0, 0, 1),
    ("Level 1", 2000, "D4_6", 2, 1, 0, 0, 1),
    ("Level 2", 3000, "D4_6", 3, 3, 0, 0, 2),
    ("Level 3", 4001, "D4_6", 3, 3, 0, 0, 2),
    ("Level 4", 5000, "D6_7", 4, 3, 0, 0, 2),
    ("Level 5", 6000, "D6_7", 5, 4, 1, 0, 3),
    ("Level 6", 7001, "D6_7", 5, 4, 0, 1, 3),
    ("Level 7", 8012, "D6_7", 5, 5, 1, 0, 3),
    ("Level 8", 9000, "D6_8", 6, 5, 1, 1, 4),
    ("Level 9", 10002, "D6_8", 6, 6, 2, 0, 4),
    ("Level 10", 11000, "D6_8", 6, 6, 1, 1, 4),
    ("Level 11", 12002, "D6_8", 7, 6, 2, 0, 4),
    ("Level 12", 13000, "D6_8", 7, 7, 2, 1, 5),
    ("Level 13", 14000, "D6_8", 7, 6, 1, 0, 4),
    ("Level 14", 15000, "D6_8", 7, 7, 2, 1, 5),
    ("Level 15", 16002, "D6_8", 8, 7, 2, 0, 5),
    ("Level 16", 17000, "D6_8", 7, 7, 1, 1, 4),
    ("Level 17", 18009, "D6_8", 8, 8, 2, 1, 5),
    ("Level 18", 19028, "D6_8", 8, 8, 3, 0, 5),
    ("Level 19", 20000, "D6_8", 8, 8, 2, 1, 5),
    ("Level 20", 21003, "D6_8", 8, 9, 2, 0, 6),
    ("Level 21", 22005, "D6_8", 8, 9, 2, 1, 6),
    ("Level 22", 23010, "D6_8", 9, 9, 3, 0, 6),
    ("Level 23", 24131, "D6_8", 8, 9, 2, 2, 6),
    ("Level 24", 25000, "D6_8", 9, 10, 3, 1, 6),
    ("Level 25", 26005, "D6_8", 9, 10, 3, 0, 7),
    ("Level 26", 27004, "D6_8", 9, 10, 2, 1, 6),
    ("Level 27", 28002, "D6_8", 9, 10, 3, 1, 7),
    ("Level 28", 29022, "D6_8", 8, 9, 2, 2, 6),
    ("Level 29", 30012, "D6_8", 10, 11, 3, 0, 7),
    ("Level 30", 31016, "D6_8", 10, 11, 3, 0, 7),
    ("Level 31", 32007, "D6_8", 9, 10, 3, 1, 6),
    ("Level 32", 33000, "D6_8", 10, 11, 3, 1, 7),
    ("Level 33", 34074, "D6_8", 8, 9, 2, 2, 6),
    ("Level 34", 35001, "D6_8", 10, 11, 4, 0, 8),
    ("Level 35", 36001, "D6_8", 10, 11, 3, 1, 7),
    ("Level 36", 37002, "D6_8", 10, 11, 3, 0, 7),
    ("Level 37", 38000, "D6_8", 10, 12, 4, 1, 8),
    ("Level 38", 39038, "D6_8", 8, 9, 2, 2, 6),
    ("Level 39", 40000, "D6_8", 10, 12, 4, 0, 8),
    ("Level Boss 0", 41000, "D6_7", 5, 4, 1, 0, 3),
    ("Level Boss 1", 42000, "D6_8", 7, 7, 2, 1, 5),
    ("Level Boss 2", 43000, "D6_8", 8, 8, 2, 0, 6),
    ("Level Boss 3", 44006, "D6_8", 9, 10, 3, 0, 7),
    ("Level Boss 4", 45001, "D6_8", 10, 11, 3, 0, 8),
    ("Level Challenge 0", 46000, "D6_7", 5, 4, 1, 0, 3),
    ("Level Challenge 1", 47001, "D6_8", 6, 5, 1, 1, 4),
    ("Level Challenge 2", 48000, "D6_8", 7, 6, 2, 0, 4),
    ("Level Challenge 3", 49000, "D6_8", 7, 7, 2, 1, 5),
    ("Level Challenge 4", 50000, "D6_8", 8, 8, 2, 0, 6),
]

# Seeds tried for a level start at its base: one block of seeds per row of the table.
SEED_BLOCK = 1000

# Seconds of countdown per challenge are at least this many times what its scripted solution
# takes; boss levels allow this many drags more than the fewest.
TIME_FACTOR = 3
BOSS_SPARE = {0: 2, 1: 2}  # the later ones one


def scripted_seconds(drags):
    """What the playthrough's solution takes from the level's arrival to its last free."""
    return LEAD_SECONDS + drags * DRAG_SECONDS + 3.0


def seed_base(name):
    return (1 + [e[0] for e in LEVELS].index(name)) * SEED_BLOCK


def _build(entry):
    name, seed, dimension, ropes, steps, posts, locks, wanted = entry
    began = monotonic()
    try:
        model, known = grow_level(seed, dimension, ropes, steps, posts, locks)
    except RuntimeError:
        # The table is what ships: a seed that stops giving a board (after a change to the
        # model) must be picked again rather than silently replaced.
        raise RuntimeError("%s: seed %d gives no board on this model; pick another seed in LEVELS"
                           % (name, seed))
    grown = monotonic()

    def progress(depth, searched):
        print("  %-18s no win in %d drags (%d boards searched, %.1f s)" % (name, depth, searched,
                                                                          monotonic() - began),
              flush=True)
    drags, path = model.solve(len(known), progress)
    print("  %-18s %d drags, %d boards searched, %.1f s (%.1f s growing)"
          % (name, drags, model.searched, monotonic() - began, grown - began), flush=True)
    if drags != wanted:
        raise RuntimeError("%s: seed %d needs %d drags, the table says %d; pick another seed in LEVELS"
                           % (name, seed, drags, wanted))
    moves, time = 0, 0
    if name.startswith("Level Boss "):
        moves = drags + BOSS_SPARE.get(int(name[11:]), 1)
    elif name.startswith("Level Challenge "):
        moves = drags + 3
        time = int(math.ceil(TIME_FACTOR * scripted_seconds(drags) / 10.0)) * 10
    row = {"level": name, "set": dimension, "ropes": ropes, "posts": posts, "keys": locks,
           "locks": locks, "drags": drags, "searched": model.searched, "known": len(known),
           "moves": moves, "time": time}
    # The search's caches stay behind; the board and its levels travel.
    model._pair, model._post, model._targets, model._cover, model._settled = {}, {}, {}, {}, {}
    return name, model, path, row, moves, time


def build_levels():
    """Makes and solves every level, a few at a time: [(name, model, solution, row of the ramp
    table, moves, time)] in table order."""
    with multiprocessing.Pool(min(8, os.cpu_count() or 1)) as pool:
        return pool.map(_build, LEVELS, chunksize=1)


def solution_moves(model, path):
    d = model.dimension
    return [{"rope": model.names[i], "pin": "Pin A" if end == 0 else "Pin B",
             "from": slot_id(d, frm), "to": slot_id(d, to)} for i, end, frm, to in path]


def ramp_table(rows):
    lines = ["%-18s %-5s %5s %5s %4s %5s %6s %8s  %s" % ("level", "set", "ropes", "posts", "keys", "locks",
                                                       "drags", "boards", "budget")]
    for r in rows:
        budget = ""
        if r["moves"]:
            budget = "%d moves" % r["moves"]
        if r["time"]:
            budget += ", %d s" % r["time"]
        lines.append("%-18s %-5s %5d %5d %4d %5d %6d %8d  %s" % (r["level"], r["set"], r["ropes"], r["posts"],
                                                              r["keys"], r["locks"], r["drags"], r["searched"],
                                                              budget))
    lines.append("")
    lines.append("drags: the fewest that win the level on the board model, proved by an iterative-deepening")
    lines.append("search that rules out every shorter solution (an admissible lower bound prunes the boards")
    lines.append("that cannot be won in the drags left); boards: how many boards that proof expanded.")
    return "\n".join(lines) + "\n"


# ---- picking seeds --------------------------------------------------------------------------

class _OutOfTime(Exception):
    pass


def _on_alarm(_signum, _frame):
    raise _OutOfTime()


def _try_seed(task):
    """(name, seed, fewest drags or None, why) for one seed of a table entry, within `seconds`."""
    import signal
    entry, seed, seconds = task
    name, _seed, dimension, ropes, steps, posts, locks, _wanted = entry
    signal.signal(signal.SIGALRM, _on_alarm)
    signal.alarm(seconds)
    try:
        model, known = grow_level(seed, dimension, ropes, steps, posts, locks)
        drags, _path = model.solve(len(known))
        return name, seed, drags, ""
    except _OutOfTime:
        return name, seed, None, "out of time"
    except RuntimeError:
        return name, seed, None, "no board"
    finally:
        signal.alarm(0)


def find_seeds(names, after=False, seconds=90, limit=SEED_BLOCK):
    """For each level named: the first seed from its base (with `after`, after its seed in the
    table) whose board needs the fewest drags its row asks for, seeds tried on every processor
    (each for at most `seconds`). Returns {name: seed}; a level none of `limit` seeds gives is
    left out."""
    import time
    entries = {e[0]: e for e in LEVELS if e[0] in names}
    done = {n: {} for n in entries}      # seed -> fewest drags (None: no board in time)
    first = {n: entries[n][1] + 1 if after else seed_base(n) for n in entries}
    tried = {n: 0 for n in entries}      # seeds handed out, from the first
    found, began = {}, monotonic()
    workers = min(12, os.cpu_count() or 1)
    with multiprocessing.Pool(workers) as pool:
        pending = []
        while True:
            open_ = [n for n in entries if n not in found and tried[n] < limit]
            if not open_ and not pending:
                break
            while len(pending) < 2 * workers and open_:
                # The level with the fewest seeds in flight goes next.
                n = min(open_, key=lambda m: (sum(1 for _r, x, _s in pending if x == m), tried[m]))
                seed = first[n] + tried[n]
                tried[n] += 1
                pending.append((pool.apply_async(_try_seed, ((entries[n], seed, seconds),)), n, seed))
                open_ = [m for m in entries if m not in found and tried[m] < limit]
            time.sleep(0.05)
            for job in [j for j in pending if j[0].ready()]:
                pending.remove(job)
                name, seed, drags, _why = job[0].get()
                done[name][seed] = drags
            for n in entries:
                if n in found:
                    continue
                seed = first[n]
                while seed in done[n] and done[n][seed] != entries[n][7]:
                    seed += 1
                if seed in done[n]:
                    found[n] = seed
                    print("%-18s seed %d, %d drags (%d seeds, %.0f s)" % (n, seed, done[n][seed], seed - first[n] + 1,
                                                                         monotonic() - began), flush=True)
            pending = [j for j in pending if j[1] not in found]
        pool.terminate()
    return found


if __name__ == "__main__":
    # After a change to the model or to a row of LEVELS, the levels whose seed no longer gives
    # their board need new ones: python3 tools/content_levels.py "Level 37" "Level 38"; a level
    # whose board the playthrough test does not win takes the next seed that fits its row:
    # python3 tools/content_levels.py --next "Level 35"
    import sys
    names = sys.argv[1:]
    after = bool(names) and names[0] == "--next"
    if after:
        names = names[1:]
    if not names:
        raise SystemExit('usage: content_levels.py [--next] "LEVEL NAME"...  (finds a seed for those table rows)')
    for n in names:
        if not any(e[0] == n for e in LEVELS):
            raise SystemExit("content_levels.py: no level %r in LEVELS" % n)
    seeds = find_seeds(names, after)
    for n in names:
        print("%-18s %s" % (n, seeds.get(n, "no seed found; change the row (ropes, drags undone, posts)")))
    if len(seeds) != len(names):
        raise SystemExit(1)
