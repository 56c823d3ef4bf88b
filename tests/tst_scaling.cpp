// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

// The window on high-density screens. The scale factor holds for the whole
// program, so ctest runs this test once as it is and once each with
// QT_SCALE_FACTOR 1.25, 1.5 and 2. The deer and the finish are checked on
// the picture the window draws, in device pixels, where rounding a fractional
// factor could part what the layout keeps together.

#include "TestSupport.h"

#include <QtMath>

// Steps that bring one lane to the finish and the others behind it.
using Steps = std::function<int(int lane, int tick)>;
Q_DECLARE_METATYPE(Steps)

namespace {

double Factor()
{
    bool given = false;
    const double factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&given);
    return given ? factor : 1.0;
}

QImage Shot()
{
    return Form1->Widget()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

bool IsWhite(QRgb c) { return qRed(c) > 230 && qGreen(c) > 230 && qBlue(c) > 230; }
bool IsLime(QRgb c) { return qRed(c) < 60 && qGreen(c) > 200 && qBlue(c) < 60; }
bool IsRed(QRgb c) { return qRed(c) > 200 && qGreen(c) < 60 && qBlue(c) < 60; }

// The columns of the run of pixels of one kind that passes through column x
// of row y; empty if the pixel there is not of that kind.
struct Run {
    int first = 0;
    int last = -1;
    bool Empty() const { return last < first; }
};
Run RunThrough(const QImage& image, int x, int y, bool (*kind)(QRgb))
{
    Run run;
    if (!kind(image.pixel(x, y)))
        return run;
    run.first = run.last = x;
    while (run.first > 0 && kind(image.pixel(run.first - 1, y)))
        --run.first;
    while (run.last < image.width() - 1 && kind(image.pixel(run.last + 1, y)))
        ++run.last;
    return run;
}

QPoint InWindow(const TControl* control)
{
    return control->Widget()->mapTo(Form1->Widget(), QPoint(0, 0));
}

// The device row through the top of a deer marker, above its letters.
int MarkerRow(int lane)
{
    return int((InWindow(Form1->DeerMarker(lane)).y() + 1.5) * Factor());
}

// The white of a deer marker as drawn, found from its middle.
Run DrawnMarker(const QImage& image, int lane)
{
    const TStaticText* marker = Form1->DeerMarker(lane);
    const int middle = int((InWindow(marker).x() + marker->Width() / 2.0) * Factor());
    return RunThrough(image, middle, MarkerRow(lane), IsWhite);
}

void ScriptRace(const Steps& steps)
{
    ScriptDraws([steps](int draw, int) { return steps(draw % LaneCount + 1, draw / LaneCount + 1); });
}

} // namespace

class ScalingTest : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        m_form = std::make_unique<FreshForm>();
        QVERIFY(ShowAndActivate());
    }
    void cleanup() { m_form.reset(); }

    // Without this the other tests would pass at factor 1 whatever ctest
    // asked for.
    void windowIsDrawnAtTheScaleFactor()
    {
        QWidget* window = Form1->Widget();
        QCOMPARE(window->devicePixelRatioF(), Factor());
        QCOMPARE(window->size(), QSize(672, 409));
        QCOMPARE(Shot().size(), QSize(qRound(672 * Factor()), qRound(409 * Factor())));
    }

    void everyControlLiesWholeInsideTheWindow_data()
    {
        QTest::addColumn<bool>("raceScreen");
        QTest::newRow("start screen") << false;
        QTest::newRow("race screen") << true;
    }
    void everyControlLiesWholeInsideTheWindow()
    {
        QFETCH(bool, raceScreen);
        if (raceScreen)
            Form1->SpeedButton1Click(Form1->SpeedButton1);
        QWidget* window = Form1->Widget();
        const QRect drawn(QPoint(0, 0), Shot().size());
        int checked = 0;
        for (const TControl* control : AllControls()) {
            QWidget* widget = control->Widget();
            // The frame round the race screen reaches past the window's top
            // and right edges by design, so that no frame line shows there.
            if (control == Form1->GroupBox1 || !widget->isVisibleTo(window))
                continue;
            const QRect logical(InWindow(control), widget->size());
            // Its place in device pixels, each edge rounded as the scaling
            // rounds it.
            const double f = Factor();
            const QRect device(QPoint(qRound(logical.left() * f), qRound(logical.top() * f)),
                               QPoint(qRound((logical.right() + 1) * f) - 1, qRound((logical.bottom() + 1) * f) - 1));
            QVERIFY2(window->rect().contains(logical) && drawn.contains(device),
                     qPrintable(QStringLiteral("%1 lies at %2,%3 %4×%5 (device %6,%7 %8×%9), the window is %10×%11")
                                    .arg(QString::fromStdString(control->Name()))
                                    .arg(logical.x()).arg(logical.y()).arg(logical.width()).arg(logical.height())
                                    .arg(device.x()).arg(device.y()).arg(device.width()).arg(device.height())
                                    .arg(drawn.width()).arg(drawn.height())));
            ++checked;
        }
        QVERIFY(checked >= (raceScreen ? 60 : 5));
    }

    // Each marker's white lies on its lane's lime start box, lime showing on
    // both sides of it.
    void deerStartOnTheStartBoxes()
    {
        Form1->SpeedButton1Click(Form1->SpeedButton1);
        const QImage image = Shot();
        for (int lane = 1; lane <= LaneCount; ++lane) {
            const Run marker = DrawnMarker(image, lane);
            QVERIFY2(!marker.Empty(), qPrintable(QStringLiteral("lane %1's marker is not drawn").arg(lane)));
            const int row = MarkerRow(lane);
            const Run boxLeft = RunThrough(image, marker.first - 1, row, IsLime);
            const Run boxRight = RunThrough(image, marker.last + 1, row, IsLime);
            QVERIFY2(!boxLeft.Empty() && !boxRight.Empty(),
                     qPrintable(QStringLiteral("lane %1: the marker at device columns %2 … %3 is not on the start box")
                                    .arg(lane).arg(marker.first).arg(marker.last)));
            const double start = (InWindow(Form1->DeerMarker(lane)).x()) * Factor();
            QVERIFY2(qAbs(marker.first - start) <= 1,
                     qPrintable(QStringLiteral("lane %1's marker is drawn from column %2, placed at %3")
                                    .arg(lane).arg(marker.first).arg(start)));
        }
    }

    // The leader's white begins past the red of the finish line, as far past
    // the line's last column as its place says.
    void raceEndsWithTheLeaderOnTheFinishLine_data()
    {
        QTest::addColumn<int>("leaderLane");
        QTest::addColumn<int>("leaderLeft");
        QTest::addColumn<Steps>("steps");
        QTest::newRow("lane 7 lands on 592") << 7 << 592 << Steps([](int lane, int) {
            return QList<int>{1, 2, 3, 0, 4, 3, 5}[lane - 1];
        });
        QTest::newRow("lane 4 stops at 597") << 4 << 597 << Steps([](int lane, int tick) {
            // From 591 after 93 ticks, one more step of 6.
            return lane != 4 ? 5 : tick == 1 ? 2 : 6;
        });
    }
    void raceEndsWithTheLeaderOnTheFinishLine()
    {
        QFETCH(int, leaderLane);
        QFETCH(int, leaderLeft);
        QFETCH(Steps, steps);
        Form1->FormActivate(Form1);
        Form1->SpeedButton1Click(Form1->SpeedButton1);
        Form1->ChoiceButton(1)->SetChecked(true);
        ScriptRace(steps);
        AnswerMessages([] { Form1->Button3Click(Form1->Button3); });
        QCOMPARE(Form1->DeerMarker(leaderLane)->Left(), leaderLeft);
        QCOMPARE(Form1->PlaceLabel(leaderLane)->Caption(), String("1"));

        const QImage image = Shot();
        const Run marker = DrawnMarker(image, leaderLane);
        QVERIFY(!marker.Empty());
        const double f = Factor();
        const int lineMiddle = int((InWindow(Form1->Shape16).x() + Form1->Shape16->Width() / 2.0) * f);
        const Run line = RunThrough(image, lineMiddle, MarkerRow(leaderLane), IsRed);
        QVERIFY2(!line.Empty(), "the finish line is not drawn in the leader's lane");
        const double past = (leaderLeft - FinishLeft) * f;
        QVERIFY2(marker.first > line.last && qAbs(marker.first - (line.last + 1) - past) <= 1,
                 qPrintable(QStringLiteral("the line's red ends at device column %1 and the leader begins at %2; "
                                           "it stands %3 px past the line's last column")
                                .arg(line.last).arg(marker.first).arg(past)));
    }

private:
    std::unique_ptr<FreshForm> m_form;
};

QTEST_MAIN(ScalingTest)
#include "tst_scaling.moc"
