// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

// What a screen reader gets from the window through Qt's accessibility
// interface: each kind of control with its role, name and description, the
// events that announce a changed text and an opened message, what the game
// says while a race runs and what its controls tell after it, the commands
// pressed by a screen reader's action, and the information message itself.

#include "TestSupport.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QWindow>

namespace {

QAccessibleInterface* Accessible(const TControl* control)
{
    return QAccessible::queryAccessibleInterface(control->Widget());
}

// Presses a control the way a screen reader does, by its default action, and
// waits until the press has run its course (Qt animates it for a moment).
void Press(const TControl* control)
{
    QAccessibleInterface* iface = Accessible(control);
    QVERIFY(iface && iface->actionInterface());
    auto* button = qobject_cast<QAbstractButton*>(control->Widget());
    QVERIFY(button);
    bool clicked = false;
    const auto connection = QObject::connect(button, &QAbstractButton::clicked, [&] { clicked = true; });
    iface->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    QVERIFY(QTest::qWaitFor([&] { return clicked; }));
    QObject::disconnect(connection);
}

// Hears every event the window sends to screen readers while it lives. What
// the game says (a notification that shows) is noted with its words as they
// were then, and so is a place label that shows a new place ("placed").
struct Ear {
    QList<QAccessible::Event> types;
    QList<QObject*> objects;
    QStringList said;
    static Ear* current;
    Ear()
    {
        current = this;
        QAccessible::installUpdateHandler([](QAccessibleEvent* event) {
            if (!current)
                return;
            current->types.append(event->type());
            current->objects.append(event->object());
            QAccessibleInterface* iface = event->accessibleInterface();
            // A notification is said by its showing labels, which is what a
            // braille display shows of it, and has no name that would say
            // them again.
            if (event->type() == QAccessible::ObjectShow && iface && iface->role() == QAccessible::Notification) {
                QString words;
                for (int i = 0; i < iface->childCount(); ++i) {
                    QAccessibleInterface* label = iface->child(i);
                    if (label->role() == QAccessible::StaticText && !label->state().invisible)
                        words += label->text(QAccessible::Name);
                }
                current->said.append(iface->text(QAccessible::Name).isEmpty()
                                         ? words
                                         : QStringLiteral("named ") + iface->text(QAccessible::Name));
            }
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
            if (event->type() == QAccessible::Announcement)
                current->said.append(static_cast<QAccessibleAnnouncementEvent*>(event)->message());
#endif
            if (event->type() == QAccessible::NameChanged && event->object()
                && event->object()->objectName().contains(QRegularExpression(QStringLiteral("^Label[1-7]$"))))
                current->said.append(QStringLiteral("placed"));
        });
    }
    void Forget()
    {
        types.clear();
        objects.clear();
        said.clear();
    }
    ~Ear()
    {
        QAccessible::installUpdateHandler(nullptr);
        current = nullptr;
    }
    bool Heard(QAccessible::Event type, QObject* object) const
    {
        for (qsizetype i = 0; i < types.size(); ++i) {
            if (types[i] == type && objects[i] == object)
                return true;
        }
        return false;
    }
};
Ear* Ear::current = nullptr;

} // namespace

class AccessibilityTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FreshForm> m_form;

private slots:
    void initTestCase()
    {
        // Qt turns accessibility on once it has found the accessibility bus.
        QVERIFY2(QTest::qWaitFor([] { return QAccessible::isActive(); }, 10000),
                 "accessibility is off: run on tests/on-x.sh");
    }
    void init() { m_form = std::make_unique<FreshForm>(); }
    void cleanup() { m_form.reset(); }

    // One row per kind of control, and the few that say more than their text.
    void controlsReachScreenReadersWithRoleNameAndDescription_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        const auto row = [](const char* control, QAccessible::Role role, const QString& name,
                            const QString& description = {}) {
            QTest::newRow(control) << QString::fromLatin1(control) << int(role) << name << description;
        };
        row("Form1", QAccessible::Window, QStringLiteral("Вельтарин 2000"), QStringLiteral("С Новым 2000 годом!"));
        row("SpeedButton1", QAccessible::Button, QStringLiteral("Бега"),
            QStringLiteral("Открыть беговую дорожку и поставить оленей на старт"));
        row("SpeedButton2", QAccessible::Button, QStringLiteral("Об игре"),
            QStringLiteral("Показать сообщение об авторах"));
        row("StaticText1", QAccessible::StaticText, QStringLiteral(" С Новым 2000 годом ! "));
        row("GroupBox1", QAccessible::Grouping, {});
        row("Panel1", QAccessible::Grouping, QStringLiteral("Выбери оленя"));
        row("Panel6", QAccessible::Grouping, {});
        row("Button1", QAccessible::Button, QStringLiteral("Выход"));
        row("Button2", QAccessible::Button, QStringLiteral("На старт, внимание"));
        row("Button3", QAccessible::Button, QStringLiteral("Марш"));
        row("RadioButton1", QAccessible::RadioButton, QStringLiteral("1"), QStringLiteral("выбрать оленя"));
        row("Panel4", QAccessible::Grouping, QStringLiteral("Сделай ставку. В кошельке 5000"));
        row("RadioButton15", QAccessible::RadioButton, QStringLiteral("все"));
        row("StaticText2", QAccessible::StaticText, QStringLiteral("олень"), QStringLiteral("олень на дорожке 1"));
        row("StaticText8", QAccessible::StaticText, QStringLiteral("олень"), QStringLiteral("олень на дорожке 7"));
        row("Label1", QAccessible::StaticText, QStringLiteral("место 0"), QStringLiteral("место на дорожке 1"));
        row("Label7", QAccessible::StaticText, QStringLiteral("место 0"), QStringLiteral("место на дорожке 7"));
        row("Label8", QAccessible::StaticText, QStringLiteral("5000"), QStringLiteral("в кошельке"));
        row("Label9", QAccessible::StaticText, {}, QStringLiteral("накону"));
        row("Label10", QAccessible::StaticText, QStringLiteral("       "), QStringLiteral("выигрыш"));
        // Headings and rules read without a colon or sign that a voice
        // would read aloud as a word.
        row("StaticText9", QAccessible::StaticText, QStringLiteral("В кошельке"));
        row("StaticText11", QAccessible::StaticText, QStringLiteral("первое место, плюс 4 ставки"));
        row("StaticText15", QAccessible::StaticText, QStringLiteral("другие места, минус 1 ставка"));
    }
    void controlsReachScreenReadersWithRoleNameAndDescription()
    {
        QFETCH(QString, control);
        QFETCH(int, role);
        QFETCH(QString, name);
        QFETCH(QString, description);
        Form1->FormActivate(Form1);
        QWidget* widget = control == QLatin1String("Form1") ? Form1->Widget() : Control(control)->Widget();
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(widget);
        QVERIFY(iface);
        QCOMPARE(int(iface->role()), role);
        QCOMPARE(iface->text(QAccessible::Name), name);
        QCOMPARE(iface->text(QAccessible::Description), description);
    }

    // Whatever a control shows as its text is what a screen reader reads
    // (but a deer marker's "o<" is read as the deer), and nothing but
    // decoration is left without a role of its own.
    void everyTextIsReadAndOnlyDecorationIsMute()
    {
        Form1->FormActivate(Form1);
        Form1->SpeedButton1Click(Form1->SpeedButton1);
        for (const TControl* control : AllControls()) {
            QAccessibleInterface* iface = Accessible(control);
            QVERIFY2(iface, control->Name().c_str());
            const bool decoration = dynamic_cast<const TShape*>(control) || dynamic_cast<const TBevel*>(control);
            QVERIFY2((iface->role() == QAccessible::Client) == decoration, control->Name().c_str());
            const QString caption = QString::fromStdString(control->Caption());
            // A place beside a deer says it is a place.
            const bool place = QString::fromStdString(control->Name()).contains(QRegularExpression(QStringLiteral("^Label[1-7]$")));
            // "Настарт/Внимание" is read without its slash.
            if (control == Form1->Button2) {
                QCOMPARE(iface->text(QAccessible::Name), QStringLiteral("На старт, внимание"));
                continue;
            }
            // A heading or a payout rule is read without its colon, which a
            // voice would read aloud: its words up to the colon, and no mark
            // a voice reads as a word after them.
            if (caption.contains(QLatin1Char(':'))) {
                const QString name = iface->text(QAccessible::Name);
                QVERIFY2(name.startsWith(caption.section(QLatin1Char(':'), 0, 0)), qPrintable(name));
                QVERIFY2(!name.contains(QRegularExpression(QStringLiteral("[:/+x-]"))), qPrintable(name));
                continue;
            }
            if (!caption.isEmpty())
                QCOMPARE(iface->text(QAccessible::Name), caption == QLatin1String("o<") ? QStringLiteral("олень")
                                                         : place                       ? QStringLiteral("место ") + caption
                                                                                       : caption);
        }
    }

    // A screen reader hears a place, the wallet, the pot and the winnings
    // change on the race screen, and reads the new text. A text that cannot
    // be seen changes without a word, and reads its new text once it shows.
    void changedTextIsAnnounced_data()
    {
        QTest::addColumn<QString>("control");
        QTest::addColumn<bool>("raceScreen");
        // A place changes only on the race screen: the line-up shows it first.
        QTest::newRow("Label3") << QStringLiteral("Label3") << true;
        for (const char* name : {"Label8", "Label9", "Label10", "StaticText10"}) {
            QTest::newRow(name) << QString::fromLatin1(name) << true;
            QTest::newRow(qPrintable(QStringLiteral("%1 hidden").arg(QLatin1String(name))))
                << QString::fromLatin1(name) << false;
        }
    }
    void changedTextIsAnnounced()
    {
        QFETCH(QString, control);
        QFETCH(bool, raceScreen);
        QVERIFY(ShowAndActivate());
        if (raceScreen)
            Form1->SpeedButton1Click(Form1->SpeedButton1);
        TControl* label = Control(control);
        Ear ear;
        // A place is written by ShowPlace, and read as a place.
        const bool place = control == QLatin1String("Label3");
        const QString read = place ? QStringLiteral("место 5") : QStringLiteral("-12345");
        if (place)
            ShowPlace(3, 5);
        else
            label->SetCaption("-12345");
        QCOMPARE(ear.Heard(QAccessible::NameChanged, label->Widget()), raceScreen);
        QCOMPARE(Accessible(label)->text(QAccessible::Name), read);
        // The race screen shows as the line-up shows it, but leaving the texts.
        for (TControl* screen : {static_cast<TControl*>(Form1->GroupBox1), static_cast<TControl*>(Form1->Panel6)})
            screen->SetVisible(true);
        QVERIFY(!Accessible(label)->state().invisible);
        QCOMPARE(Accessible(label)->text(QAccessible::Name), read);
    }

    // While the race screen covers the start screen, the covered controls
    // are not there for a screen reader; "Выход" is. They come back when
    // the race screen closes.
    void coveredStartScreenIsNotRead()
    {
        QVERIFY(ShowAndActivate());
        const QList<TControl*> covered = {Form1->SpeedButton1, Form1->SpeedButton2, Form1->StaticText1};
        Form1->SpeedButton1Click(Form1->SpeedButton1);
        for (const TControl* control : covered) {
            QVERIFY2(Accessible(control)->state().invisible, control->Name().c_str());
            QVERIFY(control->Visible());
        }
        QVERIFY(!Accessible(Form1->Button1)->state().invisible);
        Form1->Button4Click(Form1->Button4);
        for (const TControl* control : covered)
            QVERIFY2(!Accessible(control)->state().invisible, control->Name().c_str());
    }

    // What the game has to say is shown to screen readers as a notification:
    // the race screen opening, the start of a race, the leader on the way,
    // the result with the numbers the window shows, the start screen coming
    // back.
    void gameSaysWhatHappened()
    {
        QVERIFY(ShowAndActivate());
        SetRandomSource([](int) { return MaxStep; });
        Ear ear;
        Press(Form1->SpeedButton1);
        QCOMPARE(ear.said, QStringList{QStringLiteral("Беговая дорожка, олени на старте")});
        Press(Form1->RadioButton1);
        Press(Form1->RadioButton9);
        ear.Forget();
        Press(Form1->Button3);
        // Every deer stepped 6: lane 1 leads all the way by the tie, and wins
        // four times the stake.
        QStringList race = {QStringLiteral("Побежали!")};
        // The leader is an aside, which a notification would say in turn,
        // holding up the result: only announcements say it.
        if (QT_VERSION >= QT_VERSION_CHECK(6, 8, 0))
            race << QStringLiteral("Впереди олень 1");
        race += QStringList(LaneCount, QStringLiteral("placed"));
        race << QStringLiteral("Олень 1 пришёл первым. Выигрыш 400. В кошельке 5400. Ставка 100, накону 700.");
        QCOMPARE(ear.said, race);
        ear.Forget();
        Press(Form1->Button4);
        QCOMPARE(ear.said, QStringList{QStringLiteral("Дорожка закрыта, начальный экран")});
    }

    // The race is heard while it runs, before the places show: that the deer
    // are off, and which deer leads as the leader passes the middle of the
    // track, once. Here lane 3 runs ahead at first and lane 5 passes it before
    // the middle: lane 3 steps 6 for 31 ticks (to 223) and 2 after, lane 5
    // steps 3 and then 6 (to 316 at tick 62, the middle being 314; lane 3 is
    // at 285 then), the others 1.
    void raceIsHeardWhileItRuns()
    {
        QVERIFY(ShowAndActivate());
        Press(Form1->SpeedButton1);
        Press(Form1->RadioButton5);
        Press(Form1->RadioButton9);
        int draws = 0;
        SetRandomSource([&](int) {
            const int lane = draws % LaneCount + 1;
            const int tick = draws / LaneCount + 1;
            ++draws;
            if (draws > RunawayDraws)
                return FinishLeft;
            if (lane == 3)
                return tick <= 31 ? 6 : 2;
            if (lane == 5)
                return tick <= 31 ? 3 : 6;
            return 1;
        });
        Ear ear;
        Press(Form1->Button3);
        QCOMPARE(draws, LaneCount * 108);
        QStringList race = {QStringLiteral("Побежали!")};
        if (QT_VERSION >= QT_VERSION_CHECK(6, 8, 0))
            race << QStringLiteral("Впереди олень 5");
        race += QStringList(LaneCount, QStringLiteral("placed"));
        race << QStringLiteral("Олень 5 пришёл первым. Выигрыш 400. В кошельке 5400. Ставка 100, накону 700.");
        QCOMPARE(ear.said, race);
    }

    // After a race the standing is a key away: "Марш" tells the result with
    // the wallet (and nothing while the next race runs), each lane's option
    // tells where its deer came, the stake group tells the wallet. A line-up
    // leaves no place told; "Марш" still tells the last race.
    void standingIsToldByTheControls()
    {
        QVERIFY(ShowAndActivate());
        const auto description = [](const TControl* control) {
            return Accessible(control)->text(QAccessible::Description);
        };
        // An option's name, which a braille display shows, is its lane and
        // where its deer came; its description what it is for.
        const auto lanesSay = [&] {
            QStringList said;
            for (int lane = 1; lane <= LaneCount; ++lane) {
                said << Accessible(Form1->ChoiceButton(lane))->text(QAccessible::Name);
                if (description(Form1->ChoiceButton(lane)) != QStringLiteral("выбрать оленя"))
                    said.last() += QStringLiteral(" (described as %1)").arg(description(Form1->ChoiceButton(lane)));
            }
            return said;
        };
        const auto lanesChoose = [] {
            QStringList told;
            for (int lane = 1; lane <= LaneCount; ++lane)
                told << QString::number(lane);
            return told;
        };
        QCOMPARE(description(Form1->Button3), QString());
        QCOMPARE(lanesSay(), lanesChoose());
        Press(Form1->SpeedButton1);
        Press(Form1->RadioButton2);
        Press(Form1->RadioButton9);
        SetRandomSource([](int) { return MaxStep; });
        Press(Form1->Button3);

        // Every deer stepped 6: lane N came Nth; lane 2 won twice the stake.
        const QString result = QStringLiteral("Олень 2 пришёл вторым. Выигрыш 200. В кошельке 5200. Ставка 100, накону 700.");
        QCOMPARE(description(Form1->Button3), result);
        const QStringList words = {"первым", "вторым", "третьим", "четвёртым", "пятым", "шестым", "седьмым"};
        QStringList placed = lanesChoose();
        for (int lane = 1; lane <= LaneCount; ++lane)
            placed[lane - 1] += QStringLiteral(", пришёл ") + words[lane - 1];
        QCOMPARE(lanesSay(), placed);
        QCOMPARE(Accessible(Form1->Panel4)->text(QAccessible::Name), QStringLiteral("Сделай ставку. В кошельке 5200"));

        Press(Form1->Button2);
        QCOMPARE(lanesSay(), lanesChoose());
        QCOMPARE(description(Form1->Button3), result);

        QString duringRace = QStringLiteral("not asked");
        SetRandomSource([&](int) {
            if (duringRace == QLatin1String("not asked"))
                duringRace = description(Form1->Button3);
            return MaxStep;
        });
        Press(Form1->Button3);
        QCOMPARE(duringRace, QString());
        QCOMPARE(description(Form1->Button3),
                 QStringLiteral("Олень 2 пришёл вторым. Выигрыш 200. В кошельке 5400. Ставка 100, накону 700."));
        QCOMPARE(Accessible(Form1->Panel4)->text(QAccessible::Name), QStringLiteral("Сделай ставку. В кошельке 5400"));
    }

    // "Марш" tells the last result while the focus stays on it after the
    // race, where "where am I" asks for it; once the focus has left it, for
    // another control or a message, coming back to it does not say it all
    // again. The window's greeting is told over the start screen only.
    void resultIsToldOnceOnGo()
    {
        QVERIFY(ShowAndActivate());
        const auto description = [](const TControl* control) {
            return Accessible(control)->text(QAccessible::Description);
        };
        QCOMPARE(description(Form1), QStringLiteral("С Новым 2000 годом!"));
        Press(Form1->SpeedButton1);
        QCOMPARE(description(Form1), QString());
        // A screen reader speaks the focused control's changed description:
        // lining up a lined-up track changes none.
        {
            Ear ear;
            Press(Form1->Button2);
            QVERIFY(!ear.types.contains(QAccessible::DescriptionChanged));
        }
        Press(Form1->RadioButton1);
        Press(Form1->RadioButton9);
        Form1->Button3->Widget()->setFocus();
        SetRandomSource([](int) { return MaxStep; });
        Press(Form1->Button3);
        QCOMPARE(description(Form1->Button3),
                 QStringLiteral("Олень 1 пришёл первым. Выигрыш 400. В кошельке 5400. Ставка 100, накону 700."));
        Form1->Button4->Widget()->setFocus();
        QCOMPARE(description(Form1->Button3), QString());

        Form1->Button3->Widget()->setFocus();
        Form1->SpeedButton1Click(Form1->SpeedButton1);
        Press(Form1->Button3);
        QVERIFY(!description(Form1->Button3).isEmpty());
        AnswerMessages([] { Form1->Button3Click(Form1->Button3); });
        QCOMPARE(description(Form1->Button3), QString());
        Press(Form1->Button4);
        QCOMPARE(description(Form1), QStringLiteral("С Новым 2000 годом!"));
    }

    // A message names its alert with its text, which is what a braille
    // display shows of an alert, and a screen reader reads the slash between
    // two words, or a colon after one, as a pause; the text on the screen
    // stays as it is.
    void refusalIsNamedWithItsReason_data()
    {
        QTest::addColumn<bool>("about");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("read");
        QTest::newRow("refusal") << false << "Верните оленей на старт. Настарт/Внимание"
                                 << "Верните оленей на старт. Настарт, Внимание";
        QString about = QString::fromUtf8(AboutText);
        QString aboutRead = about;
        aboutRead.replace(QStringLiteral("пишите:"), QStringLiteral("пишите,"));
        QTest::newRow("about") << true << about << aboutRead;
    }
    void refusalIsNamedWithItsReason()
    {
        QFETCH(bool, about);
        QFETCH(QString, text);
        QFETCH(QString, read);
        QVERIFY(ShowAndActivate());
        if (!about) {
            Press(Form1->SpeedButton1);
            Form1->StaticText2->SetLeft(StartLeft + 1);
        }
        QString name;
        QString labelName;
        QTimer look;
        look.setInterval(10);
        QObject::connect(&look, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box && box->isVisible() && name.isEmpty()) {
                name = QAccessible::queryAccessibleInterface(box)->text(QAccessible::Name);
                if (auto* label = box->findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
                    labelName = QAccessible::queryAccessibleInterface(label)->text(QAccessible::Name);
            }
        });
        look.start();
        const QList<SeenMessage> seen = AnswerMessages([about] {
            if (about)
                Form1->SpeedButton2Click(Form1->SpeedButton2);
            else
                Form1->Button3Click(Form1->Button3);
        });
        look.stop();
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen[0].text, text);
        QCOMPARE(name, QStringLiteral("Информация. ") + read);
        QCOMPARE(labelName, read);
    }

    // A screen reader's toggle or press that comes while the deer run waits
    // for the race's end, like a click: the chosen deer does not change under
    // the race, and no command starts inside it.
    void actionsDuringARaceWaitForItsEnd()
    {
        QVERIFY(ShowAndActivate());
        Form1->SpeedButton1Click(Form1->SpeedButton1);
        Form1->RadioButton1->SetChecked(true);
        Form1->RadioButton9->SetChecked(true);
        bool acted = false;
        bool lane2DuringRace = true;
        bool raceScreenDuringRace = false;
        SetRandomSource([&](int) {
            if (!acted) {
                acted = true;
                Accessible(Form1->RadioButton2)->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
                Accessible(Form1->Button4)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
                Accessible(Form1->Button3)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            } else {
                lane2DuringRace = lane2DuringRace && Form1->RadioButton2->Checked();
                raceScreenDuringRace = Form1->GroupBox1->Visible();
            }
            return MaxStep;
        });
        const QList<SeenMessage> seen = AnswerMessages([] {
            Press(Form1->Button3);
            // The press on "Закрыть" ends the race screen after the race,
            // and the second "Марш" comes after it.
            QVERIFY(QTest::qWaitFor([&] { return !Form1->GroupBox1->Visible(); }));
            RunHeldWork();
        });
        QVERIFY(acted);
        QVERIFY(raceScreenDuringRace);
        QVERIFY(!lane2DuringRace);
        // The race was settled on lane 1, which won.
        QCOMPARE(Form1->Label8->Caption(), String("5400"));
        // Then the toggle chose lane 2, and the second "Марш" was refused.
        QVERIFY(Form1->RadioButton2->Checked());
        QCOMPARE(seen.size(), 1);
        QCOMPARE(seen.front().text, QStringLiteral("Верните оленей на старт. Настарт/Внимание"));
    }

    // The window manager's request to close the window during a race (here
    // as Qt delivers it) closes it once the race has been settled.
    void closingDuringARaceWaitsForItsEnd()
    {
        QVERIFY(ShowAndActivate());
        Form1->SpeedButton1Click(Form1->SpeedButton1);
        Form1->RadioButton1->SetChecked(true);
        bool asked = false;
        bool shownDuringRace = true;
        SetRandomSource([&](int) {
            if (!asked) {
                asked = true;
                Form1->Widget()->close();
            } else {
                shownDuringRace = shownDuringRace && Form1->Widget()->isVisible();
            }
            return MaxStep;
        });
        Press(Form1->Button3);
        QVERIFY(asked);
        QVERIFY(shownDuringRace);
        QCOMPARE(Form1->Label1->Caption(), String("1"));
        QVERIFY(QTest::qWaitFor([&] { return !Form1->Widget()->isVisible(); }));
    }

    // A screen reader can play without the mouse or the keyboard, on a window
    // that was never activated (here it is not even shown, so nothing but the
    // commands themselves can activate it): the wallet still holds a number
    // when "Марш" reads it back for "все".
    void actionsPlayARaceOnAWindowNeverActivated()
    {
        SetRandomSource([](int) { return MaxStep; });
        QCOMPARE(Form1->Label8->Caption(), String("Label8"));
        Press(Form1->SpeedButton1);
        QVERIFY(Form1->GroupBox1->Visible());
        Press(Form1->RadioButton1);
        Press(Form1->RadioButton15);
        QVERIFY(Form1->RadioButton1->Checked());
        QVERIFY(Form1->RadioButton15->Checked());
        Press(Form1->Button3);
        // Every deer stepped 6: lane 1 wins the tie, four times the wallet.
        QCOMPARE(Form1->Label1->Caption(), String("1"));
        QCOMPARE(Form1->Label9->Caption(), String("35000"));
        QCOMPARE(Form1->Label8->Caption(), String("25000"));
        QCOMPARE(Form1->Label10->Caption(), String("20000"));
    }

    // The about message by a screen reader's action on the upper picture.
    void actionOnTheUpperPictureOpensTheAboutMessage()
    {
        ShowAndActivate();
        const QList<SeenMessage> seen = AnswerMessages([] { Press(Form1->SpeedButton2); });
        QCOMPARE(seen.size(), 1);
        QVERIFY(seen.front().text.startsWith(QStringLiteral("Вельтарин 2000 ")));
    }

    // The information message: Qt's message box with the title, the icon and
    // one "OK" that Enter and Esc both press; announced as an alert; its
    // frame in the middle of the screen; its text no wider than half the
    // screen.
    void informationMessageIsAnAlertCentredAndClosedByEnterOrEsc_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<bool>("about");
        QTest::newRow("Enter, short text") << int(Qt::Key_Return) << false;
        QTest::newRow("Esc, short text") << int(Qt::Key_Escape) << false;
        QTest::newRow("Enter, the about text") << int(Qt::Key_Return) << true;
        QTest::newRow("Esc, the about text") << int(Qt::Key_Escape) << true;
    }
    void informationMessageIsAnAlertCentredAndClosedByEnterOrEsc()
    {
        QFETCH(int, key);
        QFETCH(bool, about);
        QVERIFY(ShowAndActivate());
        // As for a player, the window stands in its frame before a message opens.
        QVERIFY(QTest::qWaitFor([&] { return !Form1->Widget()->windowHandle()->frameMargins().isNull(); }));
        const QString text = about ? QString::fromUtf8(AboutText) : QStringLiteral("Выберите оленя");
        const QRect screen = QGuiApplication::primaryScreen()->geometry();

        Ear ear;
        bool checked = false;
        int framePolls = 0;
        int stillPolls = 0;
        QRect lastFrame;
        QTimer look;
        look.setInterval(5);
        QObject::connect(&look, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (checked || !box || !box->isVisible())
                return;
            // The window manager frames and places the message a moment after
            // it shows; the test looks once it has stood still for a while.
            const QRect now = box->geometry();
            const bool framed = !box->windowHandle()->frameMargins().isNull() && box->windowHandle()->isExposed();
            if ((!framed || now != lastFrame || ++stillPolls < 20) && ++framePolls < 400) {
                if (now != lastFrame)
                    stillPolls = 0;
                lastFrame = now;
                return;
            }
            checked = true;
            // Whatever is found wrong, the message is answered.
            const auto answer = qScopeGuard([&] { QTest::keyClick(box->focusWidget() ? box->focusWidget() : box, Qt::Key(key)); });
            QCOMPARE(box->windowTitle(), QStringLiteral("Information"));
            QCOMPARE(box->icon(), QMessageBox::Information);
            QCOMPARE(box->text(), text);
            QCOMPARE(box->buttons().size(), 1);
            QPushButton* ok = qobject_cast<QPushButton*>(box->buttons().front());
            QCOMPARE(ok->text(), QStringLiteral("OK"));
            QCOMPARE(box->defaultButton(), ok);
            QCOMPARE(box->escapeButton(), box->buttons().front());
            QVERIFY(ear.Heard(QAccessible::Alert, box));
            QVERIFY(!Form1->Widget()->isEnabled() || QApplication::activeModalWidget() == box);
            // The frame as the window manager drew it around the message.
            const QRect frame = box->geometry().marginsAdded(box->windowHandle()->frameMargins());
            const QPoint centre = frame.center();
            QVERIFY2((centre - screen.center()).manhattanLength() <= 2,
                     qPrintable(QStringLiteral("frame centred at %1,%2").arg(centre.x()).arg(centre.y())));
            for (const QLabel* label : box->findChildren<QLabel*>()) {
                if (label->text() == text)
                    QVERIFY(label->width() <= screen.width() / 2);
            }
        });
        look.start();
        QCOMPARE(MessageDlg(text.toStdString(), mtInformation, {mbOK}, 0), mrOk);
        QVERIFY(checked);
        QVERIFY(!QApplication::activeModalWidget());
    }
};

QTEST_MAIN(AccessibilityTest)
#include "tst_accessibility.moc"
