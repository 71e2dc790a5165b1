#pragma once

#include <QCursor>
#include <QGuiApplication>

namespace tk {

// Shows the hourglass for its lifetime; the cursor comes back however the scope is left.
class BusyCursor
{
public:
    BusyCursor() { QGuiApplication::setOverrideCursor(QCursor(Qt::WaitCursor)); }
    ~BusyCursor() { QGuiApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor &) = delete;
    BusyCursor &operator=(const BusyCursor &) = delete;
};

} // namespace tk
