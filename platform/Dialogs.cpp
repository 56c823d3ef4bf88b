// SPDX-FileCopyrightText: 2026 The Veltarin developers
//
// SPDX-License-Identifier: MIT

// The information message: a modal box with one button.

#include "Dialogs.h"

#include <QApplication>
#include <QLabel>
#include <QLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QWindow>

namespace {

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
    // word-wrapped to that width; the box as small as the text then lets it be.
    void FitText()
    {
        auto* label = findChild<QLabel*>(QStringLiteral("qt_msgbox_label"));
        if (!label || !layout())
            return;
        // The classic look centres a caption on one line's height
        // (Classic.cpp), which would move a text of several lines down by half
        // of the rest and cut its last line; at the top, the lines stand where
        // Qt measured them.
        label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
        const int room = QGuiApplication::primaryScreen()->geometry().width() / 2;
        const QFontMetrics metrics(label->font());
        const QRect wrapped = metrics.boundingRect(QRect(0, 0, room, QWIDGETSIZE_MAX / 2), Qt::TextWordWrap, text());
        label->setWordWrap(wrapped.height() > metrics.lineSpacing());
        label->setFixedWidth(wrapped.width());
        setMinimumSize(0, 0);
        setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
        layout()->activate();
        const int width = layout()->totalMinimumSize().width();
        const int height = layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(width)
                                                         : layout()->totalMinimumSize().height();
        setFixedSize(width, height);
    }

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
