/*
 * Makes and keeps the configurator's icons. Standard_Icon asks the application style for an icon
 * the first time a kind is requested and keeps it in a static hash; Window_Icon builds one icon
 * per picture on first request, backed by TPicture_Engine and kept in a static array indexed by
 * the enum value. The engine draws each picture with vectors into a centred square, greys it when
 * the mode is Disabled, and keeps every pixmap it renders keyed by size, mode and state.
 */
#include "forms/standard_icons.h"

#include <QApplication>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <array>

const QIcon& Standard_Icon(QStyle::StandardPixmap which)
{
    // Keyed by the pixmap kind as an int; later calls reuse the stored icon instead of asking the
    // style again.
    static QHash<int, QIcon> icons;
    auto it = icons.find(which);
    if (it == icons.end())
        it = icons.insert(which, QApplication::style()->standardIcon(which));
    return *it;
}

namespace {

// Draws one picture into a square; a disabled button shows it in greys.
class TPicture_Engine : public QIconEngine {
public:
    explicit TPicture_Engine(Window_Picture which)
        : which_(which)
    {
    }

    void paint(QPainter* p, const QRect& rect, QIcon::Mode mode, QIcon::State) override
    {
        const bool grey = mode == QIcon::Disabled;
        const int side = qMin(rect.width(), rect.height());
        // The picture is drawn in the largest centred square: a 40×20 rect gives side 20 at x
        // offset 10.
        const QRectF r(rect.x() + (rect.width() - side) / 2.0, rect.y() + (rect.height() - side) / 2.0, side, side);
        // save/restore leaves the caller's pen, brush and render hints as they were.
        p->save();
        p->setRenderHint(QPainter::Antialiasing);
        switch (which_) {
        case Window_Picture::Step_Arrow: Arrow(p, r, grey); break;
        case Window_Picture::Information: Information(p, r, grey); break;
        case Window_Picture::Options: Options(p, r, grey); break;
        case Window_Picture::Close: Close(p, r, grey); break;
        }
        p->restore();
    }

    // Each size and mode is drawn once; the buttons repaint from the kept picture.
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override
    {
        // Width from bit 40 up, height from bit 16, mode from bit 1 and state at bit 0; 16×16,
        // Normal, Off packs to (16 << 40) | (16 << 16).
        const quint64 key = (quint64(size.width()) << 40) | (quint64(size.height()) << 16) | (quint64(mode) << 1) | quint64(state);
        const auto it = drawn_.constFind(key);
        if (it != drawn_.constEnd())
            return *it;
        QPixmap pm(size);
        pm.fill(Qt::transparent);
        QPainter p(&pm);
        paint(&p, QRect(QPoint(0, 0), size), mode, state);
        p.end();
        drawn_.insert(key, pm);
        return pm;
    }

    // Painting fills whatever size is asked, so the actual size is always the requested one.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
    // A clone starts with an empty cache of drawn pixmaps.
    QIconEngine* clone() const override { return new TPicture_Engine(which_); }

private:
    static QColor Tone(const QColor& c, bool grey)
    {
        if (!grey)
            return c;
        // Disabled colours become their grey value lightened by 20%, keeping light parts lighter
        // than dark ones.
        const int v = qGray(c.rgb());
        return QColor(v, v, v).lighter(120);
    }

    // A green disc with a white arrow to the right.
    static void Arrow(QPainter* p, const QRectF& r, bool grey)
    {
        const QRectF disc = r.adjusted(r.width() * 0.06, r.height() * 0.06, -r.width() * 0.06, -r.height() * 0.06);
        p->setPen(QPen(Tone(QColor(0x2E, 0x7D, 0x32), grey), qMax(1.0, r.width() / 16.0)));
        p->setBrush(Tone(QColor(0x66, 0xBB, 0x6A), grey));
        p->drawEllipse(disc);
        // u is a tenth of the disc width: the shaft runs from 3.2u left of centre to 0.2u right,
        // and the head's tip sits 3.4u right.
        const double cx = disc.center().x(), cy = disc.center().y(), u = disc.width() / 10.0;
        QPainterPath arrow;
        arrow.moveTo(cx - 3.2 * u, cy - 1.1 * u);
        arrow.lineTo(cx + 0.2 * u, cy - 1.1 * u);
        arrow.lineTo(cx + 0.2 * u, cy - 3.0 * u);
        arrow.lineTo(cx + 3.4 * u, cy);
        arrow.lineTo(cx + 0.2 * u, cy + 3.0 * u);
        arrow.lineTo(cx + 0.2 * u, cy + 1.1 * u);
        arrow.lineTo(cx - 3.2 * u, cy + 1.1 * u);
        arrow.closeSubpath();
        p->setPen(Qt::NoPen);
        p->setBrush(Qt::white);
        p->drawPath(arrow);
    }

    // A blue disc with a white "i".
    static void Information(QPainter* p, const QRectF& r, bool grey)
    {
        const QRectF disc = r.adjusted(r.width() * 0.08, r.height() * 0.08, -r.width() * 0.08, -r.height() * 0.08);
        p->setPen(QPen(Tone(QColor(0x1A, 0x4F, 0x9C), grey), qMax(1.0, r.width() / 20.0)));
        p->setBrush(Tone(QColor(0x3D, 0x7E, 0xD8), grey));
        p->drawEllipse(disc);
        // u is a twelfth of the disc width: the dot's centre is 3.2u below the disc top, and the
        // stem starts 5u down and is 5u tall.
        const double cx = disc.center().x(), u = disc.width() / 12.0;
        p->setPen(Qt::NoPen);
        p->setBrush(Qt::white);
        p->drawEllipse(QPointF(cx, disc.top() + 3.2 * u), 1.0 * u, 1.0 * u);
        p->drawRoundedRect(QRectF(cx - 0.9 * u, disc.top() + 5.0 * u, 1.8 * u, 5.0 * u), 0.4 * u, 0.4 * u);
    }

    // A sheet with lines of settings.
    static void Options(QPainter* p, const QRectF& r, bool grey)
    {
        const double u = r.width() / 16.0;
        const QRectF sheet(r.left() + 2.5 * u, r.top() + 1.5 * u, 11 * u, 13 * u);
        p->setPen(QPen(Tone(QColor(0x33, 0x33, 0x33), grey), qMax(1.0, u)));
        p->setBrush(Qt::white);
        p->drawRoundedRect(sheet, u, u);
        p->setPen(QPen(Tone(QColor(0x33, 0x33, 0x33), grey), qMax(1.0, 0.9 * u), Qt::SolidLine, Qt::RoundCap));
        for (int i = 0; i < 4; ++i) {
            const double y = sheet.top() + (3.0 + 2.6 * i) * u;
            p->drawLine(QPointF(sheet.left() + 2.2 * u, y), QPointF(sheet.right() - 2.2 * u, y));
        }
    }

    // A bold dark cross.
    static void Close(QPainter* p, const QRectF& r, bool grey)
    {
        // Each stroke's ends are inset 3.5 of 16 units from the square's corners.
        const double u = r.width() / 16.0;
        p->setPen(QPen(Tone(QColor(0x30, 0x30, 0x30), grey), 2.4 * u, Qt::SolidLine, Qt::RoundCap));
        p->drawLine(QPointF(r.left() + 3.5 * u, r.top() + 3.5 * u), QPointF(r.right() - 3.5 * u, r.bottom() - 3.5 * u));
        p->drawLine(QPointF(r.right() - 3.5 * u, r.top() + 3.5 * u), QPointF(r.left() + 3.5 * u, r.bottom() - 3.5 * u));
    }

    Window_Picture which_;
    QHash<quint64, QPixmap> drawn_;
};

} // namespace

const QIcon& Window_Icon(Window_Picture which)
{
    // An entry stays a null QIcon until its picture is first asked for; isNull marks it as not yet
    // built.
    static std::array<QIcon, 4> icons;
    QIcon& icon = icons[static_cast<size_t>(which)];
    if (icon.isNull())
        icon = QIcon(new TPicture_Engine(which));
    return icon;
}
