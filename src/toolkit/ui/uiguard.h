#pragma once

#include "toolkit/db/exceptions.h"

#include <QObject>
#include <QString>

#include <exception>
#include <functional>
#include <tuple>
#include <type_traits>
#include <utility>

namespace tk {

// Receives every exception that leaves a user action, other than the silent abort. The error
// dialog installs itself here; until then a plain error message shows the exception's text.
using UncaughtHandler = std::function<void(std::exception_ptr)>;

// Installs a handler and returns the previous one; an empty handler restores the default.
UncaughtHandler setUncaughtHandler(UncaughtHandler handler);
// Passes an exception to the installed handler. Never throws: a handler that fails is logged.
void handleUncaught(std::exception_ptr error) noexcept;
// The text of an exception as the default handler shows it.
QString exceptionText(std::exception_ptr error);

// The one wrapper around every entry point from Qt (slots, event handlers): the silent abort
// ends the action without a word, any other exception goes to the uncaught handler, and
// nothing crosses Qt's event loop. Returns true when the action ran to its end.
template<typename F>
bool guard(F &&action) noexcept
{
    try {
        std::forward<F>(action)();
        return true;
    } catch (const Abort &) {
        return false;
    } catch (...) {
        handleUncaught(std::current_exception());
        return false;
    }
}

namespace detail {

// Calls `action` with the longest leading part of `args` it accepts, as Qt does for slots that
// take fewer arguments than their signal.
template<typename F, typename Tuple, std::size_t... I>
void callWithPrefix(const F &action, Tuple &args, std::index_sequence<I...>)
{
    if constexpr (std::is_invocable_v<const F &, std::tuple_element_t<I, Tuple>...>) {
        action(std::get<I>(args)...);
    } else if constexpr (sizeof...(I) > 0) {
        callWithPrefix(action, args, std::make_index_sequence<sizeof...(I) - 1>{});
    } else {
        static_assert(sizeof...(I) > 0, "the action cannot take these signal arguments");
    }
}

} // namespace detail

// A callable for connect() that runs `action` under guard():
//     connect(B_Novo, &QPushButton::clicked, this, tk::guarded([this] { B_NovoClick(); }));
template<typename F>
auto guarded(F action)
{
    return [action = std::move(action)](auto &&...args) {
        guard([&] {
            auto arguments = std::forward_as_tuple(args...);
            detail::callWithPrefix(action, arguments, std::make_index_sequence<sizeof...(args)>{});
        });
    };
}

// connect() with the receiver's slot or a lambda run under guard().
template<typename Sender, typename Signal, typename Receiver, typename Slot>
QMetaObject::Connection connectGuarded(Sender *sender, Signal signal, Receiver *receiver, Slot slot)
{
    if constexpr (std::is_member_function_pointer_v<Slot>) {
        return QObject::connect(sender, signal, receiver, guarded([receiver, slot](auto &&...args) {
                                    auto arguments = std::forward_as_tuple(args...);
                                    auto call = [&](auto &&...taken) -> decltype((receiver->*slot)(taken...)) {
                                        return (receiver->*slot)(taken...);
                                    };
                                    detail::callWithPrefix(call, arguments,
                                                           std::make_index_sequence<sizeof...(args)>{});
                                }));
    } else {
        return QObject::connect(sender, signal, receiver, guarded(std::move(slot)));
    }
}

// Mix-in for widgets: every event the widget handles runs under guard(), so handlers that
// its events trigger (a click, a key, leaving the control) cannot throw into Qt.
template<typename Widget>
class Guarded : public Widget
{
public:
    using Widget::Widget;

protected:
    bool event(QEvent *event) override
    {
        bool handled = false;
        guard([&] { handled = Widget::event(event); });
        return handled;
    }
};

} // namespace tk
