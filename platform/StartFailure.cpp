// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

// Why the platform did not start, told in the words the player needs: which
// plugin is missing or does not load, which display does not answer or
// refuses, and what to install or set.

#include "StartUp.h"

#include "DisplayWatch.h"
#include "Fatal.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonObject>
#include <QPluginLoader>
#include <QRegularExpression>

#include <dlfcn.h>

namespace StartUp {

namespace {

QString Environment(const char* name)
{
    return qEnvironmentVariable(name);
}

// Why the platform plugin that answers to the name does not load, in the
// system loader's words, or nothing if it loads.
QString PluginLoadError(const QString& name)
{
    for (const QString& folder : QCoreApplication::libraryPaths()) {
        const QDir platforms(folder + QLatin1String("/platforms"));
        for (const QString& file : platforms.entryList({QStringLiteral("*.so")}, QDir::Files)) {
            const QJsonArray keys = QPluginLoader(platforms.filePath(file)).metaData().value(QLatin1String("MetaData"))
                .toObject().value(QLatin1String("Keys")).toArray();
            if (!keys.contains(QJsonValue(name)))
                continue;
            // Qt remembers its own failed attempt; the system loader says why.
            if (void* library = dlopen(QFile::encodeName(platforms.filePath(file)).constData(), RTLD_NOW | RTLD_LOCAL)) {
                dlclose(library);
                return {};
            }
            const char* why = dlerror();
            return QString::fromLocal8Bit(why ? why : "").simplified();
        }
    }
    return {};
}

} // namespace

// Why the platform did not start, in the words the player needs: Qt names
// each platform plugin it tried and whether it found it; the libraries and
// Qt's messages tell the rest. Short of memory, Qt finds no plugin it can
// map and says no more unless asked: that the memory is exhausted is
// checked first.
FailedStart FailureOf(const StartFacts& facts)
{
    const auto told = [](const QString& line) { return FailedStart{StartEnd::Told, line}; };
    const QString all = (QStringList(facts.messages) << facts.fatal << facts.libraryOutput).join(QLatin1Char('\n'));

    if (NamesLackOfMemory(all) || facts.memoryExhausted)
        return {StartEnd::OutOfMemory, {}};

    // Where logging rules keep Qt from naming it, the plugin is the first
    // that QT_QPA_PLATFORM names.
    static const QRegularExpression tried(QStringLiteral(R"re(Could not (find|load) the Qt platform plugin "([^"]*)")re"));
    const QRegularExpressionMatch first = tried.match(all);
    const QString plugin = first.hasMatch()
        ? first.captured(2)
        : facts.platforms.section(QLatin1Char(';'), 0, 0).section(QLatin1Char(':'), 0, 0);
    const bool found = !first.hasMatch() || first.captured(1) == QLatin1String("load");
    if (plugin.startsWith(QLatin1String("wayland")) && !found) {
        if (facts.onlyWayland)
            return told(QStringLiteral("there is only a Wayland display, and Qt's Wayland plugin is missing "
                                       "(apt-get install qt6-wayland)"));
        return told(QStringLiteral("Qt's Wayland plugin is missing (apt-get install qt6-wayland)"));
    }
    if (plugin == QLatin1String("xcb") && !found)
        return told(QStringLiteral("Qt's X11 plugin is missing (apt-get install libqt6gui6)"));
    if (!found) {
        static const QRegularExpression available(QStringLiteral(R"(Available platform plugins are: ([^\n]*)\.)"));
        const QString names = available.match(facts.fatal).captured(1);
        if (names.isEmpty())
            return told(
                QStringLiteral("Qt has no platform plugin named \"%1\", nor any other (apt-get install libqt6gui6)")
                    .arg(plugin));
        return told(QStringLiteral("Qt has no platform plugin named \"%1\" (QT_QPA_PLATFORM may name one of: %2)")
                        .arg(plugin, names));
    }
    if (plugin == QLatin1String("xcb") && facts.xServerGone && facts.xServerGone())
        return {StartEnd::DisplayLost, {}};
    if (plugin == QLatin1String("xcb") && !facts.watchingX) {
        if (!facts.missingScreen.isEmpty())
            return told(facts.missingScreen);
        if (facts.display.isEmpty())
            return told(QStringLiteral("DISPLAY is not set, so there is no X display to open the window on"));
        if (!facts.refusal.isEmpty())
            return told(QStringLiteral("the X server of DISPLAY %1 refused the connection: %2 (is XAUTHORITY right?)")
                            .arg(facts.display, facts.refusal));
        return told(QStringLiteral("no X server answers on DISPLAY %1 (is DISPLAY right and the X server running?)")
                        .arg(facts.display));
    }
    // Found, it may not load: a library it needs is missing, or memory is short.
    if (const QString why = facts.pluginLoadError ? facts.pluginLoadError(plugin) : QString(); !why.isEmpty()) {
        if (NamesLackOfMemory(why))
            return {StartEnd::OutOfMemory, {}};
        return told(QStringLiteral("Qt's \"%1\" platform plugin does not load: %2").arg(plugin, why));
    }
    if (plugin.startsWith(QLatin1String("wayland"))) {
        if (facts.runtimeDir.isEmpty())
            return told(QStringLiteral("XDG_RUNTIME_DIR is not set, so there is no Wayland compositor to find"));
        return told(QStringLiteral("no Wayland compositor answers on WAYLAND_DISPLAY %1 (is the Wayland compositor "
                                   "running?)")
                        .arg(facts.waylandDisplay.isEmpty() ? QStringLiteral("wayland-0") : facts.waylandDisplay));
    }
    return told(
        QStringLiteral("Qt could not start its \"%1\" platform plugin (QT_DEBUG_PLUGINS=1 shows why)").arg(plugin));
}

// The facts of this start: the environment, the game's own watch on the X
// server, and the system loader's word on the plugin.
QString Failure(const QString& fatal, const QStringList& messages, bool onlyWayland)
{
    const FailedStart failed = FailureOf({
        .fatal = fatal,
        .messages = messages,
        .libraryOutput = LibraryOutput(),
        .onlyWayland = onlyWayland,
        .memoryExhausted = Fatal::MemoryExhausted(),
        .platforms = Environment("QT_QPA_PLATFORM"),
        .display = Environment("DISPLAY"),
        .waylandDisplay = Environment("WAYLAND_DISPLAY"),
        .runtimeDir = Environment("XDG_RUNTIME_DIR"),
        .watchingX = DisplayWatch::WatchingX(),
        .missingScreen = DisplayWatch::MissingScreen(),
        .refusal = DisplayWatch::Refusal(),
        .xServerGone = [] { return DisplayWatch::XServerGone(500); },
        .pluginLoadError = PluginLoadError,
    });
    switch (failed.end) {
    case StartEnd::OutOfMemory: Fatal::EndWithOutOfMemory();
    case StartEnd::DisplayLost: Fatal::EndWithDisplayLost();
    case StartEnd::Told: break;
    }
    return failed.line;
}

} // namespace StartUp
