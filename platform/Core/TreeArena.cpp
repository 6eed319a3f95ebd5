#include "platform/Core/TreeArena.h"

#include <sys/mman.h>

#include <atomic>
#include <cstdint>
#include <cstdlib>
#include <new>

// The address sanitizer pairs every new with its delete itself: under it the arena stays
// inactive and new and delete are the library's own.
#if defined(__SANITIZE_ADDRESS__)
#define QUORVANE_TREE_ARENA 0
#else
#define QUORVANE_TREE_ARENA 1
#endif

namespace {

// Address space only: pages are made writable as the tree grows, a step at a time. The largest
// data file (16 MiB of text) parses into less than this; what does not fit comes from the heap.
constexpr std::size_t kReserved = std::size_t{512} << 20;
constexpr std::size_t kWritableStep = std::size_t{1} << 20;
constexpr std::size_t kAlign = __STDCPP_DEFAULT_NEW_ALIGNMENT__;

// One region for every arena, since only one tree at a time is made. Plain globals with constant
// initial values, as new may run before any constructor does.
constinit std::atomic<std::uintptr_t> gBegin{0};
constinit std::atomic<bool> gTaken{false};
constinit std::size_t gUsed = 0;
constinit std::size_t gWritable = 0;
constinit thread_local platform::TreeArena* tFilling = nullptr;

char* Begin() {
    return reinterpret_cast<char*>(gBegin.load(std::memory_order_relaxed));
}

bool Reserve() {
    if (gBegin.load(std::memory_order_relaxed) != 0) return true;
    void* p =
        mmap(nullptr, kReserved, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p == MAP_FAILED) return false;
    // Two threads reserving at once keep the first region: delete tells blocks by it.
    std::uintptr_t none = 0;
    if (!gBegin.compare_exchange_strong(none, reinterpret_cast<std::uintptr_t>(p)))
        munmap(p, kReserved);
    return true;
}

// nullptr when the block does not fit: it then comes from the heap.
void* FromArena(std::size_t n) {
    const std::size_t size = (n + kAlign - 1) & ~(kAlign - 1);
    if (size == 0 || size > kReserved - gUsed) return nullptr;  // 0: n so large it wrapped
    if (gUsed + size > gWritable) {
        const std::size_t writable =
            (gUsed + size + kWritableStep - 1) / kWritableStep * kWritableStep;
        if (mprotect(Begin() + gWritable, writable - gWritable, PROT_READ | PROT_WRITE) != 0)
            return nullptr;
        gWritable = writable;
    }
    void* p = Begin() + gUsed;
    gUsed += size;
    return p;
}

// What new does when malloc fails: the new-handler frees memory or throws.
[[gnu::noinline]] void* FromHeapAfterFailure(std::size_t n) {
    for (;;) {
        std::new_handler handler = std::get_new_handler();
        if (!handler) throw std::bad_alloc();
        handler();
        if (void* p = std::malloc(n)) return p;
    }
}

[[gnu::noinline]] void* FromArenaOrHeap(std::size_t n) {
    if (void* p = FromArena(n)) return p;
    if (void* p = std::malloc(n)) return p;
    return FromHeapAfterFailure(n);
}

}  // namespace

namespace platform {

TreeArena::TreeArena() {
    if (!QUORVANE_TREE_ARENA || !Reserve()) return;
    bool expected = false;
    active_ = gTaken.compare_exchange_strong(expected, true);
}

TreeArena::~TreeArena() {
    Release();
}

void TreeArena::Release() {
    if (!active_) return;
    if (tFilling == this) tFilling = nullptr;
    // A fresh mapping over the used pages drops their contents and leaves them unreadable.
    if (gWritable > 0)
        mmap(Begin(), gWritable, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE | MAP_FIXED,
             -1, 0);
    gUsed = 0;
    gWritable = 0;
    active_ = false;
    gTaken.store(false);
}

std::size_t TreeArena::bytesUsed() const {
    return active_ ? gUsed : 0;
}

bool TreeArena::Owns(const void* p) {
    const std::uintptr_t begin = gBegin.load(std::memory_order_relaxed);
    const auto at = reinterpret_cast<std::uintptr_t>(p);
    return begin != 0 && at >= begin && at - begin < kReserved;
}

TreeArena::Fill::Fill(TreeArena& arena) : previous_(tFilling) {
    tFilling = arena.active() ? &arena : nullptr;
}

TreeArena::Fill::~Fill() {
    tFilling = previous_;
}

}  // namespace platform

#if QUORVANE_TREE_ARENA

// Every allocation of the program passes here: the heap's path stays a test and a call.
void* operator new(std::size_t n) {
    if (n == 0) n = 1;
    if (tFilling) [[unlikely]]
        return FromArenaOrHeap(n);
    if (void* p = std::malloc(n)) [[likely]]
        return p;
    return FromHeapAfterFailure(n);
}

void* operator new[](std::size_t n) {
    return operator new(n);
}

void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    try {
        return operator new(n);
    } catch (...) {
        return nullptr;
    }
}

void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    return operator new(n, std::nothrow);
}

void operator delete(void* p) noexcept {
    if (!platform::TreeArena::Owns(p)) std::free(p);
}

void operator delete[](void* p) noexcept {
    operator delete(p);
}

void operator delete(void* p, std::size_t) noexcept {
    operator delete(p);
}

void operator delete[](void* p, std::size_t) noexcept {
    operator delete(p);
}

void operator delete(void* p, const std::nothrow_t&) noexcept {
    operator delete(p);
}

void operator delete[](void* p, const std::nothrow_t&) noexcept {
    operator delete(p);
}

#endif
