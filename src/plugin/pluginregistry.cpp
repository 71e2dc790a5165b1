/*
 * Holds what has been registered: a list of singletons kept sorted by position as entries arrive,
 * plus one installer and one factory, where a later registration replaces the earlier one. Readers
 * get const references to the live objects, so later changes show through them.
 */
#include "pluginregistry.h"

#include <algorithm>

namespace plugin {

namespace {

// Function-local statics: registrars in other translation units may run before this one's
// static initialisation.
QList<Singleton> &singletonList()
{
    static QList<Singleton> list;
    return list;
}

std::function<void()> &installer()
{
    static std::function<void()> install;
    return install;
}

ScreenFactory &factory()
{
    static ScreenFactory create;
    return create;
}

}  // namespace

void registerSingleton(Singleton singleton)
{
    QList<Singleton> &list = singletonList();
    // Finds the first entry with a greater position, so an equal one goes behind those already
    // there: a new 20 put into 10, 20, 30 lands just before 30.
    const auto at = std::upper_bound(list.begin(), list.end(), singleton.position,
                                     [](int position, const Singleton &s) { return position < s.position; });
    list.insert(at, std::move(singleton));
}

const QList<Singleton> &singletons()
{
    return singletonList();
}

void setUncaughtHandlerInstaller(std::function<void()> install)
{
    installer() = std::move(install);
}

const std::function<void()> &uncaughtHandlerInstaller()
{
    return installer();
}

void setScreenFactory(ScreenFactory create)
{
    factory() = std::move(create);
}

const ScreenFactory &screenFactory()
{
    return factory();
}

void clearRegistrations()
{
    singletonList().clear();
    installer() = {};
    factory() = {};
}

}  // namespace plugin
