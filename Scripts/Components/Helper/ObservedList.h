// ObservedList: a growable list that announces its edits. An element set through the index
// raises Changed with that index; every other edit made through the members below raises Updated
// once, after the edit, also when it changed nothing (a Remove that found nothing, a Clear of an
// empty list). Reads, searches and the rest of the plain list's operations raise nothing.
//
// An index or count outside the list throws std::out_of_range before anything changes, and no
// event is raised. Copies take the elements only; the handlers stay with the original.
// Engine-thread use only, like every Delegate.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <iterator>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/Core/Delegate.h"
#include "platform/Scene/Serialization.h"

template <class T>
class ObservedList {
public:
    Delegate<int> Changed;
    Delegate<> Updated;

    ObservedList() = default;
    ObservedList(std::initializer_list<T> items) : items_(items) {}
    ObservedList(const ObservedList& other) : items_(other.items_) {}
    ObservedList& operator=(const ObservedList& other) {
        items_ = other.items_;
        return *this;
    }

    void Add(T item) {
        items_.push_back(std::move(item));
        Updated.Invoke();
    }
    // Removes the first element equal to `item`, if there is one.
    void Remove(const T& item) {
        auto it = std::find(items_.begin(), items_.end(), item);
        if (it != items_.end()) items_.erase(it);
        Updated.Invoke();
    }
    // The range is copied first, so a list may add itself.
    template <class Range>
    void AddRange(const Range& collection) {
        std::vector<T> added(std::begin(collection), std::end(collection));
        items_.insert(items_.end(), std::make_move_iterator(added.begin()),
                      std::make_move_iterator(added.end()));
        Updated.Invoke();
    }
    void RemoveRange(int index, int count) {
        if (index < 0 || count < 0 || index > Count() - count)
            throw std::out_of_range("ObservedList::RemoveRange: " + std::to_string(count) +
                                    " from " + std::to_string(index) + " of " +
                                    std::to_string(Count()));
        items_.erase(items_.begin() + index, items_.begin() + index + count);
        Updated.Invoke();
    }
    void Clear() {
        items_.clear();
        Updated.Invoke();
    }
    // 0..Count() inclusive.
    void Insert(int index, T item) {
        items_.insert(InsertPosition(index, "Insert"), std::move(item));
        Updated.Invoke();
    }
    template <class Range>
    void InsertRange(int index, const Range& collection) {
        const auto at = InsertPosition(index, "InsertRange");
        std::vector<T> added(std::begin(collection), std::end(collection));
        items_.insert(at, std::make_move_iterator(added.begin()),
                      std::make_move_iterator(added.end()));
        Updated.Invoke();
    }
    // Removes every element that `match` holds true for.
    void RemoveAll(const std::function<bool(const T&)>& match) {
        std::erase_if(items_, match);
        Updated.Invoke();
    }

    // Reading through the index raises nothing.
    const T& operator[](int index) const { return items_.at(Checked(index)); }
    // Writing through the index raises Changed(index).
    void Set(int index, T value) {
        items_.at(Checked(index)) = std::move(value);
        Changed.Invoke(index);
    }

    int Count() const { return static_cast<int>(items_.size()); }
    bool Contains(const T& item) const {
        return std::find(items_.begin(), items_.end(), item) != items_.end();
    }
    int IndexOf(const T& item) const {
        auto it = std::find(items_.begin(), items_.end(), item);
        return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
    }
    // The plain list, for sorting, searching and copying without events.
    std::vector<T>& items() { return items_; }
    const std::vector<T>& items() const { return items_; }
    auto begin() const { return items_.begin(); }
    auto end() const { return items_.end(); }

private:
    static std::size_t Checked(int index) {
        if (index < 0) throw std::out_of_range("ObservedList: index " + std::to_string(index));
        return static_cast<std::size_t>(index);
    }
    // The place of `index` once it is known to lie in 0..Count(); the offset is taken from the
    // checked unsigned value, so no path the optimiser can see adds a negative one.
    typename std::vector<T>::iterator InsertPosition(int index, const char* operation) {
        const auto at = static_cast<std::size_t>(index);
        if (index < 0 || at > items_.size())
            throw std::out_of_range(std::string("ObservedList::") + operation + ": index " +
                                    std::to_string(index) + " of " + std::to_string(Count()));
        return items_.begin() + static_cast<std::ptrdiff_t>(at);
    }

    std::vector<T> items_;
};

// In scene data an observed list is its elements.
template <class T>
struct Serializer<ObservedList<T>> {
    static void Read(const nlohmann::json& j, ObservedList<T>& out, ReadContext& ctx) {
        Serializer<std::vector<T>>::Read(j, out.items(), ctx);
    }
    static nlohmann::json Write(const ObservedList<T>& list, WriteContext& ctx) {
        return Serializer<std::vector<T>>::Write(list.items(), ctx);
    }
};
