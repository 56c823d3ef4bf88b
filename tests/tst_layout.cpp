// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

// The window's layout: every control with its parent, place, text and first
// state; the option groups, fonts and colours; and which control lies above
// which.

#include "TestSupport.h"

#include "platform/Classic.h"

#include <QFontMetrics>
#include <QRadioButton>
#include <QSet>

#include <vector>

namespace {

constexpr int NoTab = -1;

// One control as the game lays it out. Rows of one parent are listed bottom to
// top, the order in which the parent creates them.
struct Placed {
    QString name;
    QString parent;
    int left, top, width, height;
    QString text;
    bool visible;
    int tabOrder;
};

QString Numbered(const char* kind, int number)
{
    return QString::fromLatin1(kind) + QString::number(number);
}

const std::vector<Placed>& LayoutTable()
{
    static const std::vector<Placed> rows = [] {
        std::vector<Placed> r = {
            {"SpeedButton1", "Form1", 0, 208, 672, 153, "", true, NoTab},
            {"SpeedButton2", "Form1", 0, 0, 672, 97, "", true, NoTab},
            {"Shape1", "Form1", 0, 104, 672, 97, "", true, NoTab},
            {"Bevel1", "Form1", 0, 360, 545, 49, "", false, NoTab},
            {"StaticText1", "Form1", 96, 120, 507, 59, " С Новым 2000 годом ! ", true, 0},
            {"GroupBox1", "Form1", 0, -8, 673, 369, "", false, 1},
            {"Button1", "Form1", 552, 374, 107, 25, "Выход", true, 2},
            {"Panel6", "Form1", 8, 368, 529, 33, "", false, 3},
        };
        // The lanes: lane k (1 … 7) is d = 32 (k − 1) below lane 1.
        for (int k = 1; k <= 7; ++k)
            r.push_back({Numbered("Label", k), "GroupBox1", 656, 28 + 32 * (k - 1), 8, 19, "0", true, NoTab});
        r.insert(r.end(), {
            {"Panel1", "GroupBox1", 8, 16, 633, 233, "", true, 0},
            {"Panel2", "GroupBox1", 544, 256, 121, 105, "", true, 1},
            {"Panel3", "GroupBox1", 8, 256, 145, 105, "", true, 2},
            {"Panel4", "GroupBox1", 168, 256, 137, 105, "", true, 3},
            {"Panel5", "GroupBox1", 312, 256, 225, 105, "", true, 4},
        });
        for (int k = 1; k <= 7; ++k)
            r.push_back({Numbered("Shape", k + 1), "Panel1", 32, 8 + 32 * (k - 1), 25, 25, "", true, NoTab});
        for (int k = 1; k <= 7; ++k)
            r.push_back({Numbered("Shape", k + 8), "Panel1", 56, 8 + 32 * (k - 1), 529, 25, "", true, NoTab});
        r.push_back({"Shape16", "Panel1", 584, 8, 9, 217, "", true, NoTab});
        for (int k = 1; k <= 7; ++k)
            r.push_back({Numbered("Shape", k + 16), "Panel1", 592, 8 + 32 * (k - 1), 33, 25, "", true, NoTab});
        for (int k = 1; k <= 7; ++k)
            r.push_back({Numbered("RadioButton", k), "Panel1", 6, 12 + 32 * (k - 1), 25, 17, QString::number(k),
                         true, k - 1});
        for (int k = 1; k <= 7; ++k)
            r.push_back({Numbered("StaticText", k + 1), "Panel1", 37, 12 + 32 * (k - 1), 16, 17, "o<", true, k + 6});
        r.insert(r.end(), {
            {"Button2", "Panel2", 8, 8, 107, 25, "Настарт/Внимание", true, 0},
            {"Button3", "Panel2", 8, 40, 107, 25, "Марш", true, 1},
            {"Button4", "Panel2", 8, 72, 107, 25, "Закрыть", true, 2},

            {"Label8", "Panel3", 24, 48, 35, 15, "Label8", true, NoTab},
            {"StaticText9", "Panel3", 24, 8, 76, 19, "В кошельке:", true, 0},

            {"StaticText10", "Panel4", 16, 8, 87, 19, "Сделай ставку", true, 0},
            {"RadioButton8", "Panel4", 16, 32, 33, 17, "0", true, 1},
            {"RadioButton9", "Panel4", 16, 48, 41, 17, "100", true, 2},
            {"RadioButton10", "Panel4", 16, 64, 41, 17, "500", true, 3},
            {"RadioButton11", "Panel4", 16, 80, 49, 17, "1000", true, 4},
            {"RadioButton12", "Panel4", 72, 32, 49, 17, "2000", true, 5},
            {"RadioButton13", "Panel4", 72, 48, 49, 17, "5000", true, 6},
            {"RadioButton14", "Panel4", 72, 64, 57, 17, "10000", true, 7},
            {"RadioButton15", "Panel4", 72, 80, 41, 17, "все", true, 8},

            {"StaticText11", "Panel5", 40, 32, 141, 17, "первое место: + ставка x 4", true, 0},
            {"StaticText12", "Panel5", 40, 48, 140, 17, "второе место: + ставка x 2", true, 1},
            {"StaticText13", "Panel5", 40, 64, 139, 17, "третье место: + ставка x 1", true, 2},
            {"StaticText14", "Panel5", 24, 8, 168, 17, "расчет выигранной суммы:", true, 3},
            {"StaticText15", "Panel5", 40, 80, 139, 17, "другие места: -  ставка x 1", true, 4},

            {"Label9", "Panel6", 64, 8, 3, 13, "", true, NoTab},
            {"Label10", "Panel6", 360, 8, 21, 13, "       ", true, NoTab},
            {"StaticText16", "Panel6", 8, 8, 50, 17, "накону:", true, 0},
            {"StaticText17", "Panel6", 288, 8, 63, 17, "выигрыш:", true, 1},
        });
        return r;
    }();
    return rows;
}

// Picture buttons, shapes, bevels and labels are drawn on their parent; the
// other kinds have windows of their own.
bool IsGraphicKind(const QString& name)
{
    for (const char* kind : {"SpeedButton", "Shape", "Bevel", "Label"}) {
        if (name.startsWith(QLatin1String(kind)))
            return true;
    }
    return false;
}

QString CaptionOf(const QString& name)
{
    return QString::fromStdString(Control(name)->Caption());
}

// The control whose widget is at a point of the window, or its name.
QString NameAt(QPoint inWindow)
{
    QWidget* widget = Form1->Widget()->childAt(inWindow);
    return widget ? widget->objectName() : QStringLiteral("(window)");
}

QPoint InWindow(const char* container, QPoint point)
{
    return Control(QString::fromLatin1(container))->Widget()->mapTo(Form1->Widget(), point);
}

} // namespace

class LayoutTest : public QObject {
    Q_OBJECT
private slots:
    void init() { m_form = std::make_unique<FreshForm>(); }
    void cleanup() { m_form.reset(); }

    void controlMisplacedMisSizedOrMisTitled_data()
    {
        QTest::addColumn<QString>("parent");
        QTest::addColumn<QRect>("rect");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("visible");
        QTest::addColumn<int>("tabOrder");
        for (const Placed& row : LayoutTable()) {
            QTest::newRow(qPrintable(row.name)) << row.parent << QRect(row.left, row.top, row.width, row.height)
                                                << row.text << row.visible << row.tabOrder;
        }
    }
    void controlMisplacedMisSizedOrMisTitled()
    {
        QFETCH(QString, parent);
        QFETCH(QRect, rect);
        QFETCH(QString, text);
        QFETCH(bool, visible);
        QFETCH(int, tabOrder);
        const QString name = QString::fromLatin1(QTest::currentDataTag());
        TControl* control = Control(name);
        QVERIFY2(control, qPrintable(name + " is missing"));
        QVERIFY(control->Parent());
        QCOMPARE(QString::fromStdString(control->Parent()->Name()), parent);
        QCOMPARE(QRect(control->Left(), control->Top(), control->Width(), control->Height()), rect);
        QCOMPARE(CaptionOf(name), text);
        QCOMPARE(control->Visible(), visible);
        QVERIFY(control->Enabled());
        if (tabOrder != NoTab)
            QCOMPARE(control->TabOrder(), tabOrder);
        // What the player sees agrees: the widget sits in its parent's widget
        // at the same place.
        QCOMPARE(control->Widget()->parentWidget(), control->Parent()->Widget());
        QCOMPARE(control->Widget()->geometry(), rect);
    }

    void noControlMissingOrExtra()
    {
        QStringList built;
        for (const TControl* control : AllControls())
            built.append(QString::fromStdString(control->Name()));
        QStringList designed;
        for (const Placed& row : LayoutTable())
            designed.append(row.name);
        QCOMPARE(built.size(), QSet<QString>(built.begin(), built.end()).size());
        built.sort();
        designed.sort();
        QCOMPARE(built, designed);
    }

    // Later rows lie above earlier ones, and windowed controls above the
    // graphic ones of the same parent, whatever the order of creation.
    void siblingStackedInTheWrongOrder_data()
    {
        QTest::addColumn<QStringList>("bottomToTop");
        QStringList parents;
        for (const Placed& row : LayoutTable()) {
            if (!parents.contains(row.parent))
                parents.append(row.parent);
        }
        for (const QString& parent : parents) {
            QStringList graphic, windowed;
            for (const Placed& row : LayoutTable()) {
                if (row.parent == parent)
                    (IsGraphicKind(row.name) ? graphic : windowed).append(row.name);
            }
            QTest::newRow(qPrintable(parent)) << graphic + windowed;
        }
    }
    void siblingStackedInTheWrongOrder()
    {
        QFETCH(QStringList, bottomToTop);
        const QString parent = QString::fromLatin1(QTest::currentDataTag());
        QWidget* container = parent == QLatin1String("Form1") ? Form1->Widget() : Control(parent)->Widget();
        QStringList stacked;
        for (QObject* child : container->children()) {
            if (auto* widget = qobject_cast<QWidget*>(child); widget && !widget->isWindow()
                && bottomToTop.contains(widget->objectName()))
                stacked.append(widget->objectName());
        }
        QCOMPARE(stacked, bottomToTop);
    }

    void whatLiesOnTopAtAPoint()
    {
        Form1->Show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1->Widget()));

        // The start screen: the banner text over the hatch.
        QCOMPARE(NameAt({300, 150}), QStringLiteral("StaticText1"));
        QCOMPARE(NameAt({50, 150}), QStringLiteral("Shape1"));
        QCOMPARE(NameAt({300, 50}), QStringLiteral("SpeedButton2"));
        QCOMPARE(NameAt({300, 300}), QStringLiteral("SpeedButton1"));
        QCOMPARE(NameAt({600, 385}), QStringLiteral("Button1"));

        // The race screen covers all of it but the Exit button.
        Form1->GroupBox1->SetVisible(true);
        QWidget* raceScreen = Form1->GroupBox1->Widget();
        for (const QPoint point : {QPoint(0, 0), QPoint(300, 150), QPoint(50, 150), QPoint(300, 50),
                                   QPoint(300, 300), QPoint(2, 208), QPoint(671, 360), QPoint(100, 360)}) {
            QWidget* top = Form1->Widget()->childAt(point);
            QVERIFY2(top && (top == raceScreen || raceScreen->isAncestorOf(top)),
                     qPrintable(QStringLiteral("(%1, %2) shows %3").arg(point.x()).arg(point.y()).arg(NameAt(point))));
        }
        QCOMPARE(NameAt({600, 385}), QStringLiteral("Button1"));

        // On the track the deer run above the boxes, and the finish boxes lie
        // on the finish line's last column.
        QCOMPARE(NameAt(InWindow("Panel1", {40, 15})), QStringLiteral("StaticText2"));
        QCOMPARE(NameAt(InWindow("Panel1", {50, 15 + 32 * 6})), QStringLiteral("StaticText8"));
        QCOMPARE(NameAt(InWindow("Panel1", {588, 20})), QStringLiteral("Shape16"));
        QCOMPARE(NameAt(InWindow("Panel1", {592, 20})), QStringLiteral("Shape17"));
        Form1->StaticText2->SetLeft(588);
        QCOMPARE(NameAt(InWindow("Panel1", {590, 15})), QStringLiteral("StaticText2"));
        QCOMPARE(NameAt(InWindow("Panel1", {600, 15})), QStringLiteral("StaticText2"));
    }

    void onlyTheNoughtStakeIsCheckedAtStart()
    {
        for (int lane = 1; lane <= LaneCount; ++lane)
            QVERIFY2(!Form1->ChoiceButton(lane)->Checked(), qPrintable(QStringLiteral("lane %1").arg(lane)));
        QVERIFY2(Form1->RadioButton8->Checked(), "the stake 0 (RadioButton8) is not checked at start");
        for (const TRadioButton* stake : StakeOptions().mid(1))
            QVERIFY2(!stake->Checked(), stake->Name().c_str());
        QVERIFY2(Form1->RadioButton15->Enabled(), "the stake \"все\" (RadioButton15) is not offered at start");
        // The widgets say the same.
        QVERIFY2(static_cast<QRadioButton*>(Form1->RadioButton8->Widget())->isChecked(),
                 "the widget of the stake 0 (RadioButton8) is not checked");
        QVERIFY2(!static_cast<QRadioButton*>(Form1->RadioButton1->Widget())->isChecked(),
                 "the widget of lane 1's option (RadioButton1) is checked");
    }

    void laneChoiceAndStakeAreSeparateGroups()
    {
        Form1->Show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1->Widget()));
        Form1->SpeedButton1Click(nullptr);
        const auto click = [](TRadioButton* option) {
            QTest::mouseClick(option->Widget(), Qt::LeftButton, {}, QPoint(6, option->Height() / 2));
        };
        // Which options are checked, by name and text, in the order of their
        // names: "RadioButton10 (500), RadioButton3 (3)".
        const auto checked = [] {
            QStringList names;
            for (const TControl* control : AllControls()) {
                if (const auto* option = dynamic_cast<const TRadioButton*>(control); option && option->Checked())
                    names << QStringLiteral("%1 (%2)").arg(QString::fromStdString(option->Name()),
                                                           QString::fromStdString(option->Caption()));
            }
            names.sort();
            return names.join(QStringLiteral(", "));
        };

        click(Form1->RadioButton3);
        QCOMPARE(checked(), QStringLiteral("RadioButton3 (3), RadioButton8 (0)"));

        click(Form1->RadioButton10);
        QCOMPARE(checked(), QStringLiteral("RadioButton10 (500), RadioButton3 (3)"));

        // Within each group the choice still moves.
        click(Form1->RadioButton5);
        QCOMPARE(checked(), QStringLiteral("RadioButton10 (500), RadioButton5 (5)"));
    }

    // Every option button takes a click anywhere in its rectangle, not only
    // on its circle and text: here 2 px inside its right edge, clicked
    // through the window as the player clicks, so whatever lies on top there
    // would take it instead.
    void optionTakesAClickNearItsRightEdge_data()
    {
        QTest::addColumn<int>("number");
        for (int k = 1; k <= 15; ++k)
            QTest::newRow(qPrintable(Numbered("RadioButton", k))) << k;
    }
    void optionTakesAClickNearItsRightEdge()
    {
        QFETCH(int, number);
        Form1->Show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1->Widget()));
        Form1->SpeedButton1Click(nullptr);
        auto* option = dynamic_cast<TRadioButton*>(Control(Numbered("RadioButton", number)));
        QVERIFY(option);
        option->SetChecked(false);
        const QPoint inWindow =
            option->Widget()->mapTo(Form1->Widget(), QPoint(option->Width() - 3, option->Height() / 2));
        QCOMPARE(NameAt(inWindow), Numbered("RadioButton", number));
        QTest::mouseClick(Form1->Widget()->windowHandle(), Qt::LeftButton, {}, inWindow);
        QVERIFY2(option->Checked(), "the click 2 px inside the right edge did not check it");
    }

    // A label sizes itself to its text with the old desktop's line height:
    // given its design text again, it takes its design size; the places
    // after a race and the sums keep those heights.
    void labelSizesItselfAsDesigned_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QSize>("size");
        for (int k = 1; k <= 7; ++k) {
            QTest::newRow(qPrintable(Numbered("Label", k) + " design"))
                << Numbered("Label", k) << QStringLiteral("0") << QSize(8, 19);
            QTest::newRow(qPrintable(Numbered("Label", k) + " ranked"))
                << Numbered("Label", k) << QString::number(k) << QSize(8, 19);
        }
        // The wallet's width follows the stand-in face's digits; its height
        // is the old one.
        QTest::newRow("Label8 wallet") << "Label8" << "5000" << QSize(-1, 15);
        QTest::newRow("Label9 design") << "Label9" << "" << QSize(3, 13);
        QTest::newRow("Label10 design") << "Label10" << "       " << QSize(21, 13);
    }
    void labelSizesItselfAsDesigned()
    {
        QFETCH(QString, name);
        QFETCH(QString, text);
        QFETCH(QSize, size);
        TControl* label = Control(name);
        QVERIFY(label);
        label->SetCaption("something else");
        label->SetCaption(text.toStdString());
        QCOMPARE(QSize(size.width() < 0 ? -1 : label->Width(), label->Height()), size);
        // A sum in the strip under the track keeps the line's height.
        label->SetCaption("-35000");
        QCOMPARE(label->Height(), size.height());
    }

    // Texts that change while the race screen is closed are measured and
    // fitted by the time it opens: the widgets underneath, which are what is
    // painted and what screen readers measure, have their sizes and fonts.
    void textChangedUnseenIsMeasuredWhenShown()
    {
        Form1->Show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1->Widget()));
        QVERIFY(!Form1->Label8->Widget()->isVisible());
        const String sum = "-1234567";
        const String command = "Настарт/Внимание/Марш";
        Form1->Label8->SetCaption(sum);
        Form1->Button2->SetCaption(command);
        Form1->SpeedButton1Click(nullptr);
        QVERIFY(Form1->Label8->Widget()->isVisible());

        const QFontMetrics wallet(Classic::ToQFont(Form1->Label8->Font()));
        QCOMPARE(Form1->Label8->Widget()->size(),
                 QSize(wallet.horizontalAdvance(QString::fromStdString(sum)), 15));
        // The button's text is drawn smaller, to fit between its edges.
        const QFont drawn = Form1->Button2->Widget()->font();
        QVERIFY(drawn.pixelSize() < Form1->Button2->Font().Height);
        QVERIFY(QFontMetrics(drawn).horizontalAdvance(QString::fromStdString(command)) < Form1->Button2->Width() - 8);
    }

    void windowCaptionSizeColourOrFontWrong()
    {
        QCOMPARE(QString::fromStdString(Form1->Caption()), QStringLiteral("Вельтарин 2000"));
        QCOMPARE(Form1->Widget()->windowTitle(), QStringLiteral("Вельтарин 2000"));
        QCOMPARE(Form1->Width(), 680);
        QCOMPARE(Form1->Height(), 433);
        QCOMPARE(Form1->ClientWidth(), 672);
        QCOMPARE(Form1->ClientHeight(), 409);
        QCOMPARE(Form1->Color(), clSilver);
        const TFont font = Form1->Font();
        QCOMPARE(QString::fromStdString(font.Name), QStringLiteral("MS Sans Serif"));
        QCOMPARE(font.Height, 11);
        QVERIFY(!font.Bold);
        QCOMPARE(font.Color, clWindowText);
        QCOMPARE(font.Charset, DEFAULT_CHARSET);
    }

    // Controls that name a font use it; the others take the window's.
    void textsUseTheirFonts_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("height");
        QTest::addColumn<bool>("bold");
        QTest::addColumn<TColor>("color");
        QTest::addColumn<QColor>("shown");
        QTest::addColumn<int>("charset");
        const QString times = QStringLiteral("Times New Roman");
        const QString sans = QStringLiteral("MS Sans Serif");
        const QColor black(0, 0, 0);
        QTest::newRow("StaticText1") << times << 48 << true << clYellow << QColor(255, 255, 0) << RUSSIAN_CHARSET;
        for (int k = 1; k <= 7; ++k)
            QTest::newRow(qPrintable(Numbered("Label", k)))
                << times << 16 << true << clNavy << QColor(0, 0, 128) << RUSSIAN_CHARSET;
        QTest::newRow("Label8") << times << 13 << false << clWindowText << black << RUSSIAN_CHARSET;
        QTest::newRow("StaticText9") << times << 13 << true << clWindowText << black << RUSSIAN_CHARSET;
        QTest::newRow("StaticText10") << times << 13 << true << clWindowText << black << RUSSIAN_CHARSET;
        for (const char* name : {"StaticText14", "StaticText16", "StaticText17"})
            QTest::newRow(name) << sans << 11 << true << clWindowText << black << DEFAULT_CHARSET;
        for (const char* name : {"Button1", "Button2", "RadioButton1", "RadioButton8", "StaticText2", "StaticText11",
                                 "StaticText15", "Label9", "Label10", "GroupBox1", "Panel5"})
            QTest::newRow(name) << sans << 11 << false << clWindowText << black << DEFAULT_CHARSET;
    }
    void textsUseTheirFonts()
    {
        QFETCH(QString, family);
        QFETCH(int, height);
        QFETCH(bool, bold);
        QFETCH(TColor, color);
        QFETCH(QColor, shown);
        QFETCH(int, charset);
        // The wallet shows a number once the window is active; its design
        // text "Label8" is wider than the room it has and would be drawn smaller.
        Form1->FormActivate(nullptr);
        TControl* control = Control(QString::fromLatin1(QTest::currentDataTag()));
        const TFont font = control->Font();
        QCOMPARE(QString::fromStdString(font.Name), family);
        QCOMPARE(font.Height, height);
        QCOMPARE(font.Bold, bold);
        QCOMPARE(font.Color, color);
        QCOMPARE(font.Charset, charset);
        // And the text is drawn that way.
        const QFont drawn = control->Widget()->font();
        QCOMPARE(drawn.pixelSize(), height);
        QCOMPARE(drawn.bold(), bold);
        QCOMPARE(control->Widget()->palette().color(QPalette::Active, QPalette::WindowText), shown);
    }

    void controlsWearTheirColours_data()
    {
        QTest::addColumn<TColor>("color");
        QTest::newRow("StaticText1") << clBlue;
        QTest::newRow("GroupBox1") << clSilver;
        QTest::newRow("Label1") << clSilver;
        QTest::newRow("Label7") << clSilver;
        for (int k = 1; k <= 6; ++k)
            QTest::newRow(qPrintable(Numbered("Panel", k))) << clBtnFace;
        for (int k = 2; k <= 8; ++k)
            QTest::newRow(qPrintable(Numbered("StaticText", k))) << clWhite;
        for (const char* name : {"Label8", "StaticText9", "StaticText10", "RadioButton8", "RadioButton1",
                                 "StaticText14", "Label10", "StaticText17"})
            QTest::newRow(name) << clBtnFace;
    }
    void controlsWearTheirColours()
    {
        QFETCH(TColor, color);
        QCOMPARE(Control(QString::fromLatin1(QTest::currentDataTag()))->Color(), color);
    }

    void shapesHaveTheirBrushes_data()
    {
        QTest::addColumn<TColor>("brush");
        QTest::addColumn<int>("style");
        QTest::newRow("Shape1") << clLime << int(bsBDiagonal);
        for (int k = 1; k <= 7; ++k) {
            QTest::newRow(qPrintable(Numbered("Shape", k + 1))) << clLime << int(bsSolid);
            QTest::newRow(qPrintable(Numbered("Shape", k + 8))) << clWhite << int(bsSolid);
            QTest::newRow(qPrintable(Numbered("Shape", k + 16))) << clBlue << int(bsSolid);
        }
        QTest::newRow("Shape16") << clRed << int(bsSolid);
    }
    void shapesHaveTheirBrushes()
    {
        QFETCH(TColor, brush);
        QFETCH(int, style);
        auto* shape = dynamic_cast<TShape*>(Control(QString::fromLatin1(QTest::currentDataTag())));
        QVERIFY(shape);
        QCOMPARE(shape->BrushColor(), brush);
        QCOMPARE(int(shape->BrushStyle()), style);
    }

    void framesAndCursors()
    {
        for (int k = 1; k <= 6; ++k) {
            auto* panel = dynamic_cast<TPanel*>(Control(Numbered("Panel", k)));
            QVERIFY(panel);
            QCOMPARE(panel->BevelOuter(), bvLowered);
        }
        QCOMPARE(Form1->Bevel1->Style(), bsRaised);
        QCOMPARE(Form1->StaticText1->BorderStyle(), sbsSunken);
        QCOMPARE(Form1->StaticText2->BorderStyle(), sbsNone);
        QCOMPARE(Form1->StaticText9->BorderStyle(), sbsNone);
        for (TSpeedButton* picture : {Form1->SpeedButton1, Form1->SpeedButton2}) {
            QCOMPARE(picture->Cursor(), crHandPoint);
            QCOMPARE(picture->Widget()->cursor().shape(), Qt::PointingHandCursor);
        }
    }

    // Tab walks the controls depth first in tab order: the lanes' choices,
    // the race commands, the stakes, then Exit.
    void tabWalksTheTabOrder()
    {
        Form1->Show();
        QVERIFY(QTest::qWaitForWindowExposed(Form1->Widget()));
        Form1->SpeedButton1Click(nullptr);
        QStringList walked;
        QWidget* window = Form1->Widget();
        for (QWidget* w = window->nextInFocusChain(); w != window; w = w->nextInFocusChain()) {
            if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(window))
                walked.append(w->objectName());
        }
        const qsizetype first = walked.indexOf(QStringLiteral("RadioButton1"));
        QVERIFY(first >= 0);
        walked = walked.mid(first) + walked.mid(0, first);
        QStringList expected;
        for (int k = 1; k <= 7; ++k)
            expected.append(Numbered("RadioButton", k));
        expected << "Button2" << "Button3" << "Button4";
        for (int k = 8; k <= 15; ++k)
            expected.append(Numbered("RadioButton", k));
        expected << "Button1";
        QCOMPARE(walked, expected);
    }

private:
    std::unique_ptr<FreshForm> m_form;
};

QTEST_MAIN(LayoutTest)
#include "tst_layout.moc"
