#include "Dialogs.h"

#include <algorithm>

#include <QApplication>
#include <QDialog>
#include <QFontMetrics>
#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

int MessageDlg(const String& Msg, TMsgDlgType, TMsgDlgButtons, int)
{
    QDialog box(QApplication::activeWindow(), Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                                                  | Qt::WindowCloseButtonHint);
    box.setWindowTitle(QStringLiteral("Information"));
    box.setWindowModality(Qt::ApplicationModal);
    box.setObjectName(QStringLiteral("MessageDlg"));

    auto* icon = new QLabel(&box);
    icon->setPixmap(box.style()->standardIcon(QStyle::SP_MessageBoxInformation).pixmap(32, 32));
    icon->setAlignment(Qt::AlignTop);

    const QString message = QString::fromStdString(Msg);
    const QRect screen = QGuiApplication::primaryScreen()->geometry();
    auto* text = new QLabel(message, &box);
    text->setObjectName(QStringLiteral("Message"));
    text->setTextFormat(Qt::PlainText);
    text->setWordWrap(true);
    // One line up to half the screen's width, then wrapped; never so narrow
    // that the title would not fit in the title bar.
    const int oneLine = QFontMetrics(text->font()).horizontalAdvance(message) + 1;
    const int narrowest = 3 * QFontMetrics(box.font()).horizontalAdvance(box.windowTitle());
    text->setFixedWidth(std::clamp(oneLine, narrowest, screen.width() / 2));

    auto* ok = new QPushButton(QStringLiteral("OK"), &box);
    ok->setDefault(true);
    ok->setFixedSize(75, 25);
    QObject::connect(ok, &QPushButton::clicked, &box, &QDialog::accept);

    auto* grid = new QGridLayout(&box);
    grid->setContentsMargins(12, 12, 12, 12);
    grid->setHorizontalSpacing(12);
    grid->setVerticalSpacing(14);
    grid->addWidget(icon, 0, 0);
    grid->addWidget(text, 0, 1);
    grid->addWidget(ok, 1, 0, 1, 2, Qt::AlignHCenter);
    grid->setSizeConstraint(QLayout::SetFixedSize);

    box.adjustSize();
    box.move(screen.center() - QPoint(box.width() / 2, box.height() / 2));
    // Esc rejects a dialog; both ways out mean "OK" here.
    box.exec();
    return mrOk;
}
