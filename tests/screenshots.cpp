// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

// The README's two screenshots, drawn by the game itself: the start screen as
// it opens, and the race screen after one race on lane 4 with the stake 2000,
// clicked as a player clicks. The generator's draws come from a seeded source
// of the program's own, so the race runs the same every time and on every
// machine; the window is drawn headless with the tests' standard font set.
//
// Usage: screenshots OUT_DIR        writes start-screen.png and race-screen.png
//        screenshots --check DIR    exits 1 naming each picture in DIR that
//                                   no longer matches what the game draws

#include "TestSupport.h"

#include <QDir>
#include <QImage>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <random>
#include <vector>

namespace {

// As tst_look compares: a 16 × 16 tile differs where more than 6 of its pixels
// differ by more than a shade, so that font smoothing a shade apart passes
// and a changed letter, frame or place does not.
int DifferingTiles(const QImage& shot, const QImage& stored)
{
    constexpr int Tile = 16;
    constexpr int Budget = 6;
    constexpr int Shade = 8;
    const int columns = (shot.width() + Tile - 1) / Tile;
    const int rows = (shot.height() + Tile - 1) / Tile;
    std::vector<int> differing(std::size_t(columns) * std::size_t(rows), 0);
    for (int y = 0; y < shot.height(); ++y) {
        for (int x = 0; x < shot.width(); ++x) {
            const QRgb a = shot.pixel(x, y);
            const QRgb b = stored.pixel(x, y);
            if (qAbs(qRed(a) - qRed(b)) > Shade || qAbs(qGreen(a) - qGreen(b)) > Shade
                || qAbs(qBlue(a) - qBlue(b)) > Shade)
                ++differing[std::size_t(y / Tile) * std::size_t(columns) + std::size_t(x / Tile)];
        }
    }
    return int(std::count_if(differing.begin(), differing.end(), [](int n) { return n > Budget; }));
}

QImage Shot()
{
    return Form1->Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

void Click(TControl* control)
{
    QTest::mouseClick(control->Widget(), Qt::LeftButton, {}, QPoint(6, control->Height() / 2));
    RunHeldWork();
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const bool check = argc == 3 && QByteArray(argv[1]) == "--check";
    if (argc != 2 && !check) {
        std::fprintf(stderr, "usage: screenshots OUT_DIR | screenshots --check DIR\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[argc - 1]));

    FreshForm form;
    // The race's draws: a Mersenne twister with a fixed seed, whose numbers
    // the C++ standard fixes, reduced to the range asked for.
    std::mt19937 generator(2000);
    SetRandomSource([&generator](int range) { return int(generator() % std::uint32_t(range)); });
    if (!ShowAndActivate()) {
        std::fprintf(stderr, "screenshots: the window was not activated\n");
        return 1;
    }
    QList<std::pair<QString, QImage>> shots;
    shots.append({QStringLiteral("start-screen.png"), Shot()});
    Click(Form1->SpeedButton1);
    Click(Form1->RadioButton4);
    Click(Form1->RadioButton12);
    Click(Form1->Button3);
    if (Text(Form1->PlaceLabel(4)) == QStringLiteral("0")) {
        std::fprintf(stderr, "screenshots: the race did not run\n");
        return 1;
    }
    shots.append({QStringLiteral("race-screen.png"), Shot()});

    int status = 0;
    for (const auto& [name, shot] : shots) {
        const QString path = dir.filePath(name);
        if (!check) {
            if (!shot.save(path)) {
                std::fprintf(stderr, "screenshots: cannot write %s\n", qPrintable(path));
                return 1;
            }
            std::printf("%s: %d × %d\n", qPrintable(path), shot.width(), shot.height());
            continue;
        }
        const QImage stored = QImage(path).convertToFormat(QImage::Format_RGB32);
        if (stored.size() != shot.size()) {
            std::printf("FAIL: %s is %d × %d or missing, the game draws %d × %d; make it again with "
                        "scripts/screenshots.sh\n", qPrintable(path), stored.width(), stored.height(), shot.width(),
                        shot.height());
            status = 1;
        } else if (const int tiles = DifferingTiles(shot, stored); tiles > 0) {
            std::printf("FAIL: %s differs from what the game draws in %d tiles of 16 × 16 pixels; make it again "
                        "with scripts/screenshots.sh and look at it\n", qPrintable(path), tiles);
            status = 1;
        } else {
            std::printf("PASS: %s is what the game draws\n", qPrintable(path));
        }
    }
    return status;
}
