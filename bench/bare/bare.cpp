// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

// The yardstick for the game's start-up and memory: a bare Qt 6 Widgets window
// with the game's client size, 672 x 409, and one push button where the
// game has "Выход", which ends it as that one ends the game. Nothing else: no
// style, palette, fonts or pictures of our own.

#include <QApplication>
#include <QPushButton>
#include <QWidget>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QWidget window;
    window.setWindowTitle(QStringLiteral("bench_bare"));
    window.setFixedSize(672, 409);
    QPushButton button(QStringLiteral("Выход"), &window);
    button.setGeometry(552, 374, 107, 25);
    QObject::connect(&button, &QPushButton::clicked, &app, &QApplication::quit);
    window.show();
    return app.exec();
}
