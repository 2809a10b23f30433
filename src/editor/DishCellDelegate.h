#pragma once

#include <QPersistentModelIndex>
#include <QPointer>
#include <QStyledItemDelegate>

#include <functional>

// Cell editing of the dish table: reports every keystroke that changes a
// cell's text (programmatic fills never do), hands keys to the editor window
// before the table sees them, and lets the window close an open edit on demand.
class DishCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using CellHandler = std::function<void(int row, int column)>;
    using KeyHandler = std::function<void(int row, int column, const QString &key)>;

    DishCellDelegate(CellHandler textChanged, KeyHandler keyDown, QObject *parent);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void destroyEditor(QWidget *editor, const QModelIndex &index) const override;

    // Stores the open cell's text into its cell and closes the edit.
    void commitOpenEditor();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    CellHandler m_textChanged;
    KeyHandler m_keyDown;
    // The table edits one cell at a time.
    mutable QPointer<QWidget> m_openEditor;
    mutable QPersistentModelIndex m_openIndex;
};
