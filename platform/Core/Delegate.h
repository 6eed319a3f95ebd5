// Delegate: a multicast list of handlers, the engine's one event type.
//
//   static inline Delegate<bool> OnGameFinished;
//   OnGameFinished.Add(this, &Screen::OnFinished);     // identity: (object, method)
//   OnGameFinished.Remove(this, &Screen::OnFinished);  // removes the last matching entry
//   OnGameFinished.Invoke(true);
//
// Invoke runs over a snapshot of the list: handlers added or removed during a raise take effect
// for the next raise, and a handler may raise the same delegate again. A handler whose object
// has been destroyed is skipped.
#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <memory>
#include <typeindex>
#include <vector>

#include "platform/Core/Object.h"

template <class... Args>
class Delegate {
public:
    template <class C>
    void Add(C* object, void (C::*method)(Args...)) {
        Entry e = MakeEntry(object, method);
        e.call = [object, method](Args... args) { (object->*method)(args...); };
        entries_.push_back(std::move(e));
    }
    template <class C>
    void Remove(C* object, void (C::*method)(Args...)) {
        Entry key = MakeEntry(object, method);
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
            if (it->Same(key)) {
                entries_.erase(std::next(it).base());
                return;
            }
        }
    }
    // A free handler, identified by `key` for removal.
    void Add(const void* key, std::function<void(Args...)> handler) {
        Entry e;
        e.object = key;
        e.call = std::move(handler);
        entries_.push_back(std::move(e));
    }
    void Remove(const void* key) {
        for (auto it = entries_.rbegin(); it != entries_.rend(); ++it) {
            if (it->object == key && !it->method) {
                entries_.erase(std::next(it).base());
                return;
            }
        }
    }

    void Invoke(Args... args) const {
        if (entries_.empty()) return;
        std::vector<Entry> snapshot = entries_;
        for (const Entry& e : snapshot) {
            if (e.life && !e.life->alive) continue;
            e.call(args...);
        }
    }
    void operator()(Args... args) const { Invoke(args...); }

    bool empty() const { return entries_.empty(); }
    explicit operator bool() const { return !entries_.empty(); }
    int count() const { return static_cast<int>(entries_.size()); }
    void Clear() { entries_.clear(); }

private:
    struct Entry {
        const void* object = nullptr;
        std::shared_ptr<platform::detail::Life> life;  // for engine objects
        const std::type_info* method = nullptr;        // type of the member pointer
        std::array<unsigned char, 32> methodBytes{};
        std::function<void(Args...)> call;
        bool Same(const Entry& o) const {
            return object == o.object && method && o.method && *method == *o.method &&
                   methodBytes == o.methodBytes;
        }
    };
    template <class C, class M>
    static Entry MakeEntry(C* object, M method) {
        static_assert(sizeof(M) <= 32, "member pointer too large");
        Entry e;
        e.object = object;
        if constexpr (std::is_base_of_v<Object, C>) e.life = object->LifeToken();
        e.method = &typeid(M);
        std::memcpy(e.methodBytes.data(), &method, sizeof(M));
        return e;
    }
    std::vector<Entry> entries_;
};
