#pragma once

// A plain widget whose whole look is painted by the control that owns it.
// Internal to the platform layer.

#include <QPainter>
#include <QWidget>

#include <functional>

class PaintedWidget : public QWidget {
public:
    using Paint = std::function<void(QPainter& painter, const QWidget& widget)>;

    PaintedWidget(QWidget* parent, Paint paint) : QWidget(parent), m_paint(std::move(paint)) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        m_paint(painter, *this);
    }

private:
    Paint m_paint;
};
