#include "widgets/Accessibility.h"

#include "widgets/Canvas.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>

namespace {

// A popup menu named after what it chooses, with its current row: Qt names a
// popup by its current row only, which does not tell breakfast from dinner.
class LabelledPopup : public QAccessibleWidget
{
public:
    explicit LabelledPopup(QComboBox *popup) : QAccessibleWidget(popup, QAccessible::ComboBox)
    {
        // The name follows the row, so a change of row is a change of name.
        QObject::connect(popup, &QComboBox::currentIndexChanged, popup, [popup] {
            QAccessibleEvent event(popup, QAccessible::NameChanged);
            QAccessible::updateAccessibility(&event);
        });
    }

    QString text(QAccessible::Text t) const override
    {
        const QString row = popup()->currentText();
        switch (t) {
        case QAccessible::Name: {
            const QString what = popup()->accessibleName();
            // A row that only repeats the name (a meal's own row) adds nothing.
            if (row.isEmpty() || row.compare(what, Qt::CaseInsensitive) == 0)
                return what;
            return what.isEmpty() ? row : what + QStringLiteral(": ") + row;
        }
        case QAccessible::Value:
            return row;
        default:
            return QAccessibleWidget::text(t);
        }
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.expandable = true;
        s.expanded = popup()->view()->isVisible();
        s.collapsed = !s.expanded;
        s.hasPopup = true;
        return s;
    }

    // The rows, as Qt's own popup offers them.
    int childCount() const override { return 1; }
    QAccessibleInterface *child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(popup()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child && child->object() == popup()->view() ? 0 : -1;
    }

    QStringList actionNames() const override
    {
        return {showMenuAction(), pressAction(), setFocusAction()};
    }
    void doAction(const QString &actionName) override
    {
        if (actionName == showMenuAction() || actionName == pressAction()) {
            if (popup()->view()->isVisible())
                popup()->hidePopup();
            else
                popup()->showPopup();
        } else {
            QAccessibleWidget::doAction(actionName);
        }
    }

private:
    QComboBox *popup() const { return static_cast<QComboBox *>(object()); }
};

// A canvas is whatever its owner made it, decided when asked: Qt keeps the
// first description it is given for good, and that may be asked for while
// the owner is still building the canvas.
class CanvasInterface : public QAccessibleWidget, public QAccessibleValueInterface
{
public:
    explicit CanvasInterface(Canvas *canvas) : QAccessibleWidget(canvas) {}

    QAccessible::Role role() const override
    {
        if (canvas()->isButton())
            return QAccessible::Button;
        if (canvas()->gauge())
            return QAccessible::ProgressBar;
        return QAccessible::Graphic;
    }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
        if (t == QAccessible::ValueInterface && canvas()->gauge())
            return static_cast<QAccessibleValueInterface *>(this);
        return QAccessibleWidget::interface_cast(t);
    }

    QString text(QAccessible::Text t) const override
    {
        // A gauge's reading in words; the bare number means nothing alone.
        if (t == QAccessible::Value && canvas()->gauge())
            return QAccessibleWidget::text(QAccessible::Description);
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (canvas()->isButton())
            names.prepend(pressAction());
        return names;
    }
    void doAction(const QString &actionName) override
    {
        if (actionName == pressAction())
            canvas()->press();
        else
            QAccessibleWidget::doAction(actionName);
    }

    QVariant currentValue() const override { return gauge().value; }
    void setCurrentValue(const QVariant &) override {}
    QVariant maximumValue() const override { return gauge().maximum; }
    QVariant minimumValue() const override { return gauge().minimum; }
    QVariant minimumStepSize() const override { return 0.1; }

private:
    Canvas *canvas() const { return static_cast<Canvas *>(object()); }
    Canvas::Gauge gauge() const { return canvas()->gauge().value_or(Canvas::Gauge{}); }
};

QAccessibleInterface *describe(const QString &, QObject *object)
{
    if (auto *popup = qobject_cast<QComboBox *>(object)) {
        // An editable popup is a text field first; Qt describes it well.
        return popup->isEditable() ? nullptr : new LabelledPopup(popup);
    }
    if (auto *canvas = qobject_cast<Canvas *>(object))
        return new CanvasInterface(canvas);
    // A window of the program's own built on a plain widget. Qt's own
    // windows (a menu is one) come with their own descriptions.
    auto *widget = qobject_cast<QWidget *>(object);
    const QMetaObject *kind = widget ? widget->metaObject() : nullptr;
    if (widget && widget->isWindow() && kind->superClass() == &QWidget::staticMetaObject &&
        !QByteArrayView(kind->className()).startsWith('Q'))
        return new QAccessibleWidget(widget, QAccessible::Window);
    return nullptr;
}

} // namespace

void installAccessibility()
{
    QAccessible::installFactory(describe);
}
