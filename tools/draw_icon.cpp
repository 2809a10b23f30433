// Draws the Plendrix icon: a plate of low-carb food (salad leaf, salmon, egg)
// between a fork and a knife, on a rounded green tile. Writes the 1024-pixel
// master, the smaller copies the desktop's icon theme wants and the copies at
// the sizes the program draws.
//
//   draw_icon <output folder>
//
// Only shapes are drawn (no text), so no fonts are needed and the result is
// the same on every machine.

#include <QColor>
#include <QDir>
#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

#include <cstdio>

namespace {

constexpr int Size = 1024;

void drawTile(QPainter &p)
{
    const QRectF tile(40, 40, Size - 80, Size - 80);
    QLinearGradient green(tile.topLeft(), tile.bottomLeft());
    green.setColorAt(0.0, QColor(0x4c, 0xaf, 0x6e));
    green.setColorAt(1.0, QColor(0x1d, 0x6b, 0x45));
    p.setPen(Qt::NoPen);
    p.setBrush(green);
    p.drawRoundedRect(tile, 190, 190);

    // A soft sheen over the upper half gives the tile some depth.
    QLinearGradient sheen(tile.topLeft(), QPointF(tile.left(), tile.center().y()));
    sheen.setColorAt(0.0, QColor(255, 255, 255, 60));
    sheen.setColorAt(1.0, QColor(255, 255, 255, 0));
    p.setBrush(sheen);
    p.drawRoundedRect(tile, 190, 190);
}

void drawPlate(QPainter &p, const QPointF &centre)
{
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 70));
    p.drawEllipse(centre + QPointF(10, 18), 318, 318);

    QRadialGradient china(centre - QPointF(80, 80), 420);
    china.setColorAt(0.0, QColor(0xff, 0xff, 0xfb));
    china.setColorAt(1.0, QColor(0xe6, 0xe2, 0xd6));
    p.setBrush(china);
    p.drawEllipse(centre, 318, 318);

    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(0xd4, 0xce, 0xbe), 10));
    p.drawEllipse(centre, 240, 240);
}

void drawLeaf(QPainter &p, const QPointF &base, double angle)
{
    p.save();
    p.translate(base);
    p.rotate(angle);
    QPainterPath leaf;
    leaf.moveTo(0, 0);
    leaf.cubicTo(70, -60, 90, -170, 0, -250);
    leaf.cubicTo(-90, -170, -70, -60, 0, 0);
    QLinearGradient green(QPointF(-80, 0), QPointF(80, -250));
    green.setColorAt(0.0, QColor(0x3f, 0x9b, 0x2e));
    green.setColorAt(1.0, QColor(0x8c, 0xd1, 0x4a));
    p.setPen(QPen(QColor(0x2a, 0x6e, 0x1f), 6));
    p.setBrush(green);
    p.drawPath(leaf);
    p.setPen(QPen(QColor(0xd8, 0xf0, 0xb0), 7, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(0, -10), QPointF(0, -215));
    p.restore();
}

void drawSalmon(QPainter &p)
{
    p.save();
    p.translate(620, 470);
    p.rotate(-18);
    const QRectF fillet(-120, -70, 240, 140);
    QLinearGradient flesh(fillet.topLeft(), fillet.bottomRight());
    flesh.setColorAt(0.0, QColor(0xff, 0xa0, 0x7a));
    flesh.setColorAt(1.0, QColor(0xf0, 0x6a, 0x48));
    p.setPen(QPen(QColor(0xc4, 0x4e, 0x34), 6));
    p.setBrush(flesh);
    p.drawRoundedRect(fillet, 60, 60);
    // The pale lines of the flakes.
    p.setPen(QPen(QColor(0xff, 0xe0, 0xd0), 8, Qt::SolidLine, Qt::RoundCap));
    for (int x = -70; x <= 70; x += 46)
        p.drawArc(QRectF(x - 30, -60, 60, 120), -60 * 16, 120 * 16);
    p.restore();
}

void drawEgg(QPainter &p, const QPointF &centre)
{
    p.setPen(QPen(QColor(0xd8, 0xd4, 0xc8), 5));
    p.setBrush(QColor(0xff, 0xff, 0xff));
    QPainterPath white;
    white.addEllipse(centre, 118, 92);
    p.drawPath(white);
    QRadialGradient yolk(centre - QPointF(14, 14), 60);
    yolk.setColorAt(0.0, QColor(0xff, 0xd8, 0x4a));
    yolk.setColorAt(1.0, QColor(0xf2, 0xa1, 0x16));
    p.setPen(Qt::NoPen);
    p.setBrush(yolk);
    p.drawEllipse(centre + QPointF(6, 4), 50, 50);
}

void drawFork(QPainter &p, double x)
{
    const QColor steel(0xee, 0xf1, 0xf3);
    p.setPen(Qt::NoPen);
    p.setBrush(steel);
    p.drawRoundedRect(QRectF(x - 16, 470, 32, 400), 16, 16);
    p.drawRoundedRect(QRectF(x - 46, 380, 92, 110), 30, 30);
    for (int tine = 0; tine < 4; ++tine)
        p.drawRoundedRect(QRectF(x - 46 + tine * 26, 200, 14, 220), 7, 7);
}

void drawKnife(QPainter &p, double x)
{
    const QColor steel(0xee, 0xf1, 0xf3);
    p.setPen(Qt::NoPen);
    p.setBrush(steel);
    p.drawRoundedRect(QRectF(x - 18, 520, 36, 350), 18, 18);
    QPainterPath blade;
    blade.moveTo(x - 22, 530);
    blade.lineTo(x - 22, 250);
    blade.cubicTo(x - 22, 200, x + 30, 190, x + 34, 260);
    blade.lineTo(x + 22, 530);
    blade.closeSubpath();
    p.drawPath(blade);
}

QImage drawIcon()
{
    QImage image(Size, Size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    drawTile(p);
    drawFork(p, 116);
    drawKnife(p, 906);
    const QPointF plateCentre(512, 530);
    drawPlate(p, plateCentre);
    drawLeaf(p, QPointF(400, 600), -40);
    drawLeaf(p, QPointF(420, 610), -5);
    drawSalmon(p);
    drawEgg(p, QPointF(520, 680));
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

bool save(const QImage &image, const QString &path)
{
    if (image.save(path, "PNG"))
        return true;
    std::fprintf(stderr, "draw_icon: cannot write %s\n", qPrintable(path));
    return false;
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: draw_icon <output folder>\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    const QImage icon = drawIcon();
    bool ok = save(icon, out.filePath(QStringLiteral("Plenny_icon_1024.png")));
    // Every size of the desktop's hicolor icon theme; the program's window
    // icon is made of these too.
    for (int size : {512, 256, 128, 64, 48, 32, 24, 22, 16}) {
        const QImage small =
            icon.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        ok = save(small, out.filePath(QStringLiteral("icons/plendrix_%1.png").arg(size))) && ok;
    }
    // The sizes the program draws the picture at (the planner's badge, the
    // splash), so that no start has to decode and shrink the 1024-pixel one.
    for (const QSize size : {QSize(80, 80), QSize(120, 122)}) {
        const QImage small = icon.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QString name =
            QStringLiteral("Plenny_icon_%1x%2.png").arg(size.width()).arg(size.height());
        ok = save(small, out.filePath(name)) && ok;
    }
    return ok ? 0 : 1;
}
