#pragma once
#include <algorithm>
#include <vector>

namespace engine {

// Live (enabled and shown) components of one kind, so the renderer never scans the scene.
template <class T>
class Registry {
public:
    static std::vector<T*>& items() {
        static std::vector<T*> v;
        return v;
    }
    static void Add(T* t) {
        auto& v = items();
        if (std::find(v.begin(), v.end(), t) == v.end()) v.push_back(t);
    }
    static void Remove(T* t) {
        auto& v = items();
        auto it = std::find(v.begin(), v.end(), t);
        if (it == v.end()) return;
        *it = v.back();
        v.pop_back();
    }
};

}  // namespace engine
