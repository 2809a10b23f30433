#include "editor/DishCellDelegate.h"

#include "model/files/NumberText.h"

#include <QKeyEvent>
#include <QLineEdit>

DishCellDelegate::DishCellDelegate(CellHandler textChanged, KeyHandler keyDown, QObject *parent)
    : QStyledItemDelegate(parent), m_textChanged(std::move(textChanged)),
      m_keyDown(std::move(keyDown))
{
}

QWidget *DishCellDelegate::createEditor(QWidget *parent, const QStyleOptionViewItem &,
                                        const QModelIndex &index) const
{
    auto *editor = new QLineEdit(parent);
    editor->setFrame(false);
    editor->setAlignment(Qt::Alignment(index.data(Qt::TextAlignmentRole).toInt()));
    editor->setAccessibleName(index.model()->headerData(index.column(), Qt::Horizontal).toString());
    const QPersistentModelIndex cell(index);
    // textEdited, not textChanged: filling the editor from its cell is no change.
    connect(editor, &QLineEdit::textEdited, this, [this, cell] {
        if (cell.isValid())
            m_textChanged(cell.row(), cell.column());
    });
    m_openEditor = editor;
    m_openIndex = index;
    return editor;
}

void DishCellDelegate::destroyEditor(QWidget *editor, const QModelIndex &index) const
{
    if (editor == m_openEditor) {
        m_openEditor = nullptr;
        m_openIndex = QPersistentModelIndex();
    }
    QStyledItemDelegate::destroyEditor(editor, index);
}

void DishCellDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    const QVariant exact = index.data(ExactAmountRole);
    auto *line = qobject_cast<QLineEdit *>(editor);
    if (line && exact.isValid())
        line->setText(numberText(exact.toFloat()));
    else
        QStyledItemDelegate::setEditorData(editor, index);
}

void DishCellDelegate::setModelData(QWidget *editor, QAbstractItemModel *model,
                                    const QModelIndex &index) const
{
    // Opening and leaving a cell is no edit: it keeps its text and its amount.
    auto *line = qobject_cast<QLineEdit *>(editor);
    if (line && !line->isModified())
        return;
    QStyledItemDelegate::setModelData(editor, model, index);
    // From now on the cell holds what was typed, read as any typed number.
    model->setData(index, QVariant(), ExactAmountRole);
}

void DishCellDelegate::commitOpenEditor()
{
    if (m_openEditor)
        emit commitData(m_openEditor);
    discardOpenEditor();
}

void DishCellDelegate::discardOpenEditor()
{
    QWidget *editor = m_openEditor;
    if (!editor)
        return;
    emit closeEditor(editor, NoHint);
    m_openEditor = nullptr;
    m_openIndex = QPersistentModelIndex();
}

bool DishCellDelegate::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && watched == m_openEditor && m_openIndex.isValid()) {
        const auto *key = static_cast<QKeyEvent *>(event);
        const int row = m_openIndex.row();
        const int column = m_openIndex.column();
        if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier) {
            m_keyDown(row, column, QStringLiteral("\t"));
            // The window has moved the editing already; the table's own Tab
            // rule would move it a second time.
            return true;
        }
        m_keyDown(row, column, key->text());
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}
