// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

#pragma once

// What every test program does before its tests start.
//
// Run by hand, it finds what ctest would give it: the headless platform and
// the tests' standard font set (tests/CMakeLists.txt), unless the environment
// names others. And QtTest writes the game's Cyrillic texts as \uXXXX in its
// messages, one escape per letter: the program's standard output passes
// through a filter that writes them as letters again, and leaves out Qt's
// known noise (KnownNoise), so that a test run by hand shows its own output.

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

namespace TestEnvironment {

inline void SetDefaults()
{
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", QByteArray("offscreen"));
#ifdef VELTARIN_TEST_FONTS
    if (!qEnvironmentVariableIsSet("FONTCONFIG_FILE"))
        qputenv("FONTCONFIG_FILE", QByteArray(VELTARIN_TEST_FONTS "/standard.conf"));
#endif
}

// One line with QtTest's escapes of letters beyond ASCII written as UTF-8;
// an escaped backslash stays as it is.
inline std::string Unescaped(const std::string& line)
{
    std::string out;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '\\' || i + 1 >= line.size()) {
            out += line[i];
            continue;
        }
        if (line[i + 1] == 'u' && i + 6 <= line.size()) {
            char* end = nullptr;
            const std::string hex = line.substr(i + 2, 4);
            const unsigned long code = std::strtoul(hex.c_str(), &end, 16);
            if (end == hex.c_str() + 4 && code >= 0x80 && (code < 0xD800 || code > 0xDFFF)) {
                if (code < 0x800) {
                    out += char(0xC0 | (code >> 6));
                } else {
                    out += char(0xE0 | (code >> 12));
                    out += char(0x80 | ((code >> 6) & 0x3F));
                }
                out += char(0x80 | (code & 0x3F));
                i += 5;
                continue;
            }
        }
        out += line.substr(i, 2);
        ++i;
    }
    return out;
}

// What Qt says in every test that shows a window and that tells nothing
// about the game: the headless platform cannot hand a window's fixed size to
// a window manager, and says so at every change of it (hundreds of times in
// a storm of races).
inline bool KnownNoise(const std::string& line)
{
    static const char* const noise[] = {
        "This plugin does not support propagateSizeHints()",
    };
    if (line.rfind("QWARN", 0) != 0)
        return false;
    for (const char* said : noise) {
        if (line.find(said) != std::string::npos)
            return true;
    }
    return false;
}

// Standard output goes through a pipe to a thread that unescapes each line
// and writes it where standard output went; at the end everything written
// is passed on before the program exits.
class ReadableOutput {
public:
    ReadableOutput()
    {
        int ends[2];
        if (pipe(ends) != 0)
            return;
        m_out = dup(STDOUT_FILENO);
        if (m_out < 0 || dup2(ends[1], STDOUT_FILENO) < 0) {
            close(ends[0]);
            close(ends[1]);
            return;
        }
        close(ends[1]);
        m_filter = std::thread([in = ends[0], out = m_out] {
            FILE* from = fdopen(in, "r");
            char* line = nullptr;
            std::size_t size = 0;
            for (ssize_t got; (got = getline(&line, &size, from)) > 0;) {
                const std::string text = Unescaped(std::string(line, std::size_t(got)));
                if (KnownNoise(text))
                    continue;
                for (std::size_t at = 0; at < text.size();) {
                    const ssize_t written = write(out, text.data() + at, text.size() - at);
                    if (written <= 0)
                        break;
                    at += std::size_t(written);
                }
            }
            std::free(line);
            fclose(from);
        });
    }
    ~ReadableOutput()
    {
        if (!m_filter.joinable())
            return;
        std::fflush(stdout);
        dup2(m_out, STDOUT_FILENO); // the pipe's last writing end closes
        m_filter.join();
    }
    ReadableOutput(const ReadableOutput&) = delete;
    ReadableOutput& operator=(const ReadableOutput&) = delete;

private:
    int m_out = -1;
    std::thread m_filter;
};

// Before the tests start (QtTest then takes Qt's messages in hand), the one
// line Qt writes where the session has no XDG_RUNTIME_DIR (a test run as root
// from a plain shell) is known noise too.
inline QtMessageHandler BeforeTests = nullptr;
inline void QuietStart(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (message.startsWith(QLatin1String("QStandardPaths: XDG_RUNTIME_DIR not set")))
        return;
    if (BeforeTests)
        BeforeTests(type, context, message);
    else
        std::fputs(qPrintable(qFormatLogMessage(type, context, message) + QLatin1Char('\n')), stderr);
}

inline const bool DefaultsSet = (SetDefaults(), BeforeTests = qInstallMessageHandler(QuietStart), true);
inline ReadableOutput Output;

} // namespace TestEnvironment
