#pragma once
// A call from one object to others that lasts only while both sides do: the signal is a member
// of its sender, so its connections go with it, and each connection names the object that
// listens, so it ends when that object is destroyed.
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Object.h"

namespace engine {

template <class Sig> class Signal;

template <class R, class... Args> class Signal<R(Args...)> {
public:
    using Fn = std::function<R(Args...)>;

    // fn is called on every Emit while listener lives.
    void Connect(Object* listener, Fn fn) {
        if (listener && fn) connections_.push_back({Ref<Object>(listener), std::move(fn)});
    }
    void DisconnectAll() { connections_.clear(); }
    bool connected() const {
        for (const Connection& c : connections_)
            if (c.listener) return true;
        return false;
    }

    // Calls the live connections in the order they were made; returns the last one's answer
    // (a default answer with none). A call may destroy the sender, so nothing here is touched
    // after the calls begin.
    R Emit(Args... args) {
        std::erase_if(connections_, [](const Connection& c) { return !c.listener; });
        const std::vector<Connection> calls = connections_;
        if constexpr (std::is_void_v<R>) {
            for (const Connection& c : calls)
                if (c.listener) c.fn(args...);
        } else {
            R answer{};
            for (const Connection& c : calls)
                if (c.listener) answer = c.fn(args...);
            return answer;
        }
    }

private:
    struct Connection {
        Ref<Object> listener;
        Fn fn;
    };
    std::vector<Connection> connections_;
};

}  // namespace engine
