#pragma once

#include <QPersistentModelIndex>
#include <QPointer>
#include <QStyledItemDelegate>

#include <functional>

// Cell editing of the dish table: reports every keystroke that changes a
// cell's text (programmatic fills never do), hands keys to the editor window
// before the table sees them, and lets the window close an open edit on demand.
//
// A number cell loaded from the list shows its amount to one decimal, but
// keeps the amount itself under ExactAmountRole: opening the cell offers the
// amount's full number text, and a cell the user leaves untyped keeps it, so
// what was never edited is never rounded.
class DishCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    static constexpr int ExactAmountRole = Qt::UserRole + 1;

    using CellHandler = std::function<void(int row, int column)>;
    using KeyHandler = std::function<void(int row, int column, const QString &key)>;

    DishCellDelegate(CellHandler textChanged, KeyHandler keyDown, QObject *parent);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void destroyEditor(QWidget *editor, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model,
                      const QModelIndex &index) const override;

    // Stores the open cell's text into its cell and closes the edit.
    void commitOpenEditor();
    // Closes the edit and drops what was typed in it.
    void discardOpenEditor();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    CellHandler m_textChanged;
    KeyHandler m_keyDown;
    // The table edits one cell at a time.
    mutable QPointer<QWidget> m_openEditor;
    mutable QPersistentModelIndex m_openIndex;
};
