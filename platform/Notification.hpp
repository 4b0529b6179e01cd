#pragma once
// A multicast notification with (sender, arguments) handlers, added and removed by token.
// Handlers added or removed while it is being raised take effect after that raise: the raise
// works on the list as it was when it began (a handler removed meanwhile is still called once,
// one added meanwhile is not) -- the same rule as an immutable invocation list.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

/// The game raises its notifications with empty arguments.
struct NoArgs {};

template <class Sender, class Args = NoArgs>
class Notification {
public:
    using Handler = std::function<void(Sender*, const Args&)>;
    using Token = std::uint64_t;

    Token add(Handler handler) {
        const Token token = ++lastToken_;
        entries_.push_back(std::make_shared<Entry>(Entry{token, std::move(handler)}));
        return token;
    }

    void remove(Token token) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it) {
            if ((*it)->token == token) {
                entries_.erase(it);
                return;
            }
        }
    }

    /// Calls every handler present when the raise began, in the order they were added.
    void raise(Sender* sender, const Args& args = {}) {
        if (entries_.empty()) return;
        const auto snapshot = entries_;
        for (const auto& entry : snapshot) entry->handler(sender, args);
    }

    [[nodiscard]] bool empty() const { return entries_.empty(); }
    [[nodiscard]] std::size_t size() const { return entries_.size(); }
    void clear() { entries_.clear(); }

private:
    struct Entry {
        Token token;
        Handler handler;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
    Token lastToken_ = 0;
};
