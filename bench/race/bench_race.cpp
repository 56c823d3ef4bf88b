// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

// Times races as the player sees them: the window built as the program builds
// it, shown on a real display where every repaint of a deer is paced, and one
// race after another on lane 1, each timed from the start of the race routine
// to its end. The goal is a race of two to four seconds, long enough to watch
// and short enough not to bore.
//
// Usage: bench_race [--races N] [--seed N]   (needs DISPLAY; see bench/race.sh)
// Exit code 0 if the median race meets the goal, 1 if not, 2 if it cannot run.

#include "main/main.h"
#include "race/race.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <QWindow>

#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

namespace {

constexpr double GoalLow = 2.0;
constexpr double GoalHigh = 4.0;

// Lets the window handle what is waiting, for about the given time.
void Settle(int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    do
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    while (timer.elapsed() < milliseconds);
}

bool WaitExposed(QWidget* window, int milliseconds)
{
    QElapsedTimer timer;
    timer.start();
    while (!(window->windowHandle() && window->windowHandle()->isExposed())) {
        if (timer.elapsed() > milliseconds)
            return false;
        QApplication::processEvents(QEventLoop::AllEvents, 10);
    }
    return true;
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace

int main(int argc, char* argv[])
{
    int races = 20;
    unsigned seed = 2000;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (std::strcmp(argv[i], "--races") == 0)
            races = std::max(1, std::atoi(argv[i + 1]));
        else if (std::strcmp(argv[i], "--seed") == 0)
            seed = unsigned(std::strtoul(argv[i + 1], nullptr, 10));
    }
    if (qEnvironmentVariableIsEmpty("DISPLAY")) {
        std::fputs("bench_race: needs an X display (bench/race.sh starts one)\n", stderr);
        return 2;
    }
    qunsetenv("QT_QPA_PLATFORM");
    QApplication app(argc, argv);
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("xcb")) {
        std::fprintf(stderr, "bench_race: the platform is %s, not a real display\n", qPrintable(platform));
        return 2;
    }

    SetUpClassicLook("Veltarin", GameIdentity);
    Form1 = new TForm1;
    Form1->Show();
    if (!WaitExposed(Form1->Widget(), 10000)) {
        std::fputs("bench_race: the window was never shown\n", stderr);
        return 2;
    }
    Settle(300);

    // The same draws as the game's generator, but from a seed of our own, so
    // that runs compare; every draw is one deer's step and one repaint.
    std::mt19937 generator(seed);
    long draws = 0;
    SetRandomSource([&](int range) {
        ++draws;
        return std::uniform_int_distribution<int>(0, range - 1)(generator);
    });

    std::printf("platform %s, %d races, seed %u\n", qPrintable(platform), races, seed);
    std::vector<double> seconds;
    long totalTicks = 0;
    for (int race = 1; race <= races; ++race) {
        Form1->SpeedButton1Click(nullptr);
        Form1->RadioButton1->SetChecked(true);
        Settle(100);
        draws = 0;
        const auto start = std::chrono::steady_clock::now();
        RunRace();
        const auto end = std::chrono::steady_clock::now();
        const double s = std::chrono::duration<double>(end - start).count();
        seconds.push_back(s);
        totalTicks += draws / LaneCount;
        std::printf("race %2d: %6.3f s, %4ld ticks, %5ld repaints, %5.0f us per repaint, lane 1 placed %s\n", race,
                    s, draws / LaneCount, draws, draws ? s * 1e6 / double(draws) : 0.0,
                    Form1->PlaceLabel(1)->Caption().c_str());
        std::fflush(stdout);
        Settle(100);
    }
    SetRandomSource({});

    const double median = Median(seconds);
    const auto [shortest, longest] = std::minmax_element(seconds.begin(), seconds.end());
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    std::printf("median %.3f s (shortest %.3f s, longest %.3f s), %.1f ticks per race on average\n", median,
                *shortest, *longest, double(totalTicks) / races);
    std::printf("peak memory (max RSS) %.1f MiB\n", double(usage.ru_maxrss) / 1024.0);
    const bool met = median >= GoalLow && median <= GoalHigh;
    std::printf("%s: median race %.3f s, goal %.0f to %.0f s on a real display\n", met ? "PASS" : "FAIL", median,
                GoalLow, GoalHigh);

    delete Form1;
    Form1 = nullptr;
    return met ? 0 : 1;
}
