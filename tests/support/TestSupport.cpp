#include "TestSupport.h"

TestHome::TestHome()
{
    setSorryHook([this](const QString &message) { messages.append(message); });
}

TestHome::~TestHome()
{
    // Clears the hook, so the lambda holding `this` is never called after the home is gone.
    setSorryHook({});
}

QString answeringSaveDialog(const std::function<QString()> &ask, const QString &typed,
                            QStringList *questions)
{
    QTimer timer;
    int ticks = 0;
    bool saved = false;
    QSet<QObject *> answered;
    QObject::connect(&timer, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        // Each box is answered once, because the timer may tick again before the queued click
        // closes it.
        if (auto *box = qobject_cast<QMessageBox *>(modal); box && !answered.contains(box)) {
            answered.insert(box);
            questions->append(box->text());
            QMetaObject::invokeMethod(box->button(QMessageBox::Yes), &QAbstractButton::click,
                                      Qt::QueuedConnection);
        } else if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
            // After Save, or after 200 polls 20 ms apart, a file dialog still open is rejected
            // instead of blocking.
            if (saved || ++ticks > 200) {
                dialog->reject();
                return;
            }
            if (!typed.isEmpty())
                dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->setText(typed);
            saved = true;
            // Later, so that a question the dialog asks finds this timer free.
            QMetaObject::invokeMethod(
                dialog->findChild<QDialogButtonBox *>()->button(QDialogButtonBox::Save),
                &QAbstractButton::click, Qt::QueuedConnection);
        }
    });
    timer.start(20);
    return ask();
}
