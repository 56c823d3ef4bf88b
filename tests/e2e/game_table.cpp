// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

// Writes the window's layout and the game's numbers as a table for the
// end-to-end players and the leak check, which click and look at the real
// window from outside: every control's rectangle in the window's client area,
// as the game itself lays it out, and the money rules. The build writes it
// next to the tests, so the scripts never write a position or a rule again.
//
// Usage: game_table OUT_FILE (a file that bash sources).

#include "../TestSupport.h"

#include <QFile>
#include <QTextStream>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc != 2) {
        qCritical("usage: game_table OUT_FILE");
        return 2;
    }
    FreshForm form;
    QFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        qCritical("game_table: cannot write %s", argv[1]);
        return 1;
    }
    QTextStream table(&out);
    table << "# Written by game_table from the game's own code; do not edit.\n"
          << "# The window's client area and each control in it: (left top width height).\n";
    const QWidget* window = Form1->Widget();
    table << "ClientArea=(0 0 " << window->width() << ' ' << window->height() << ")\n";
    for (const TControl* control : AllControls()) {
        const QPoint at = control->Widget()->mapTo(window, QPoint(0, 0));
        table << QString::fromStdString(control->Name()) << "=(" << at.x() << ' ' << at.y() << ' '
              << control->Width() << ' ' << control->Height() << ")\n";
    }
    table << "# The money and the track.\n"
          << "StartingWallet=" << StartingWallet << '\n'
          << "LaneCount=" << LaneCount << '\n'
          << "LanePitch=" << LanePitch << '\n'
          << "StartLeft=" << StartLeft << '\n'
          << "FinishLeft=" << FinishLeft << '\n'
          << "MaxStep=" << MaxStep << '\n'
          << "Payout=(";
    for (int place = 1; place <= LaneCount; ++place)
        table << (place > 1 ? " " : "") << Payout(place);
    table << ")\n";
    return table.status() == QTextStream::Ok && out.flush() ? 0 : 1;
}
