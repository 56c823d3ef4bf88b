// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

// The information message: a modal box with one button.

#include "Dialogs.h"

#include "Classic.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPainter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace {

// A text broken into lines as the old desktop broke a message: word by word,
// a line taking the next word while it fits the room in the font's own
// advances (a word wider than the room stands on a line of its own), the
// spaces where a line breaks dropped, and a line break kept. Qt's label lays
// out wrapped text its own way, measuring its lines a pixel wider on Qt 6.8
// than on 6.4 and setting them the font's rounded height apart, which Qt 6.8
// makes a pixel less; the lines here are drawn a classic line apart.
QStringList WrappedLines(const QString& text, const QFontMetrics& metrics, int room)
{
    QStringList lines;
    for (const QString& paragraph : text.split(u'\n')) {
        QString line;
        qsizetype at = 0;
        while (at < paragraph.size()) {
            const qsizetype spaceStart = at;
            while (at < paragraph.size() && paragraph[at] == u' ')
                ++at;
            const qsizetype wordStart = at;
            while (at < paragraph.size() && paragraph[at] != u' ')
                ++at;
            if (wordStart == at)
                break;
            const QString longer = line + paragraph.mid(spaceStart, at - spaceStart);
            if (line.isEmpty() || metrics.horizontalAdvance(longer) <= room) {
                line = longer;
            } else {
                lines << line;
                line = paragraph.mid(wordStart, at - wordStart);
            }
        }
        lines << line;
    }
    return lines;
}

// Qt's message box, which screen readers announce as an alert, placed so that
// its whole frame stands in the middle of the screen. Its text is wrapped at
// half the screen's width: Qt's own box wraps far narrower on a wide screen.
class CentredMessageBox : public QMessageBox {
public:
    using QMessageBox::QMessageBox;

protected:
    // Qt's box sizes itself again whenever its layout changes, as it does
    // once the text's room is set, and keeps within limits of its own (the
    // screen's width less 480 pixels, and at most 1000): narrower than the
    // text on a screen some 1,100 pixels wide, or with a wide face on a wide
    // screen, so that the text was cut at its right. Once shown, the box
    // keeps the size FitText gives it; the layout still places its parts.
    bool event(QEvent* event) override
    {
        if (event->type() == QEvent::LayoutRequest && m_fitted)
            return QDialog::event(event);
        return QMessageBox::event(event);
    }

    void showEvent(QShowEvent* event) override
    {
        // Qt sizes the box as it shows it; the text's room is set after.
        QMessageBox::showEvent(event);
        FitText();
        m_fitted = true;
        // The frame is not drawn yet; the window manager gives a message the
        // same frame as the windows already on the screen.
        QMargins frame;
        for (const QWindow* window : QGuiApplication::topLevelWindows()) {
            if (window != windowHandle() && window->isVisible() && !window->frameMargins().isNull()) {
                frame = window->frameMargins();
                break;
            }
        }
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        const QSize outer = size().grownBy(frame);
        move(screen.x() + (screen.width() - outer.width()) / 2 + frame.left(),
             screen.y() + (screen.height() - outer.height()) / 2 + frame.top());
    }

private:
    // The text on one line if it fits in half the screen's width, else
    // word-wrapped to that width (WrappedLines); the box as small as the text
    // then lets it be.
    void FitText()
    {
        m_label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        if (!m_label || !layout())
            return;
        const QFontMetrics metrics(m_label->font());
        m_lines = WrappedLines(text(), metrics, QGuiApplication::primaryScreen()->geometry().width() / 2);
        int widest = 0;
        for (const QString& line : std::as_const(m_lines))
            widest = std::max(widest, metrics.horizontalAdvance(line));
        // The label keeps Qt's text for screen readers; the lines are drawn
        // by this box (eventFilter).
        m_label->setWordWrap(false);
        const QMargins margins = m_label->contentsMargins();
        m_label->setFixedSize(margins.left() + widest + margins.right(),
                              margins.top() + int(m_lines.size()) * Classic::TextHeight(m_label->font())
                                  + margins.bottom());
        m_label->installEventFilter(this);
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        layout()->activate();
        setFixedSize(layout()->totalMinimumSize());
    }

    // The lines from the label's top, one classic line apart.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != m_label || event->type() != QEvent::Paint)
            return QMessageBox::eventFilter(watched, event);
        QPainter painter(m_label);
        painter.setFont(m_label->font());
        painter.setPen(m_label->palette().color(QPalette::WindowText));
        const int height = Classic::TextHeight(m_label->font());
        QRect line(m_label->contentsRect().topLeft(), QSize(m_label->contentsRect().width(), height));
        for (const QString& text : std::as_const(m_lines)) {
            painter.drawText(line, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
            line.translate(0, height);
        }
        return true;
    }

    QLabel* m_label = nullptr;
    QStringList m_lines;
    bool m_fitted = false;
};

} // namespace

int MessageDlg(const String& Msg, TMsgDlgType, TMsgDlgButtons, int)
{
    CentredMessageBox box(QMessageBox::Information, QStringLiteral("Information"), QString::fromStdString(Msg),
                          QMessageBox::NoButton, QApplication::activeWindow());
    box.setObjectName(QStringLiteral("MessageDlg"));
    box.setTextFormat(Qt::PlainText);
    // The title is the old desktop's English word; a screen reader names the
    // box in the game's language, with the text, so that a braille display
    // shows the message with its alert. A voice reads a slash or a colon
    // aloud as a word: read, a slash between two words and a colon after one
    // are a pause. The screen reader says a text that the box's name holds
    // only once.
    QString spoken = box.text();
    const auto unicode = QRegularExpression::UseUnicodePropertiesOption;
    spoken.replace(QRegularExpression(QStringLiteral("(?<=\\w)/(?=\\w)"), unicode), QStringLiteral(", "));
    spoken.replace(QRegularExpression(QStringLiteral("(?<=\\w):(?=\\s)"), unicode), QStringLiteral(","));
    box.setAccessibleName(QStringLiteral("Информация. ") + spoken);
    if (auto* label = box.findChild<QLabel*>(QStringLiteral("qt_msgbox_label")))
        label->setAccessibleName(spoken);
    QPushButton* ok = box.addButton(QStringLiteral("OK"), QMessageBox::AcceptRole);
    box.setDefaultButton(ok);
    box.setEscapeButton(ok);
    box.setWindowModality(Qt::ApplicationModal);
    box.exec();
    return mrOk;
}
