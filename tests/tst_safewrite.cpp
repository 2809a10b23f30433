/*
 * Table-driven tests check that saveFile writes or refuses each kind of thing that can sit at a
 * path, and that loadPrefsFile reads or refuses each one. They also check that fileErrorReason
 * turns an errno and the state of a path into a sentence. Each row builds its case in a fresh
 * QTemporaryDir, so rows share no files. In every table an empty refusal means the call must
 * succeed, and a refusal must match the expected wording character for character.
 */
#include "TestFiles.h"
#include "model/files/Prefs.h"
#include "model/files/SafeWrite.h"

#include <QtTest>

#include <cerrno>

// Every save goes through saveFile and every read of a file the user may
// have replaced through openRegularFile: what each refuses, and the reasons
// a failure is given in words a person reads.
class SafeWriteTest : public QObject
{
    Q_OBJECT

private slots:
    void saveWritesOnlyRegularFiles_data();
    void saveWritesOnlyRegularFiles();
    void readsOnlyRegularFiles_data();
    void readsOnlyRegularFiles();
    void failuresWordedForAPerson_data();
    void failuresWordedForAPerson();
};

void SafeWriteTest::saveWritesOnlyRegularFiles_data()
{
    // What is at the path saved to; "link" leads to a regular file beside it.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("refusal"); // empty: written
    // Saving to a path where nothing exists creates the file.
    QTest::newRow("nothing") << "missing"
                             << "";
    QTest::newRow("regular file") << "file"
                                  << "";
    QTest::newRow("link to a regular file") << "link"
                                            << "";
    // A dangling link is written through: the link must still be a link afterwards and read back
    // "new", so its missing target is created.
    QTest::newRow("link to nothing") << "dangling"
                                     << "";
    // One wording covers devices, FIFOs and sockets alike, so all such rows share this string.
    const QString notRegular("it is not a regular file (it is a device, a FIFO or a socket)");
    QTest::newRow("device") << "device" << notRegular;
    QTest::newRow("link to a device") << "link to device" << notRegular;
    QTest::newRow("FIFO") << "fifo" << notRegular;
    QTest::newRow("link to a FIFO") << "link to fifo" << notRegular;
    QTest::newRow("folder") << "folder"
                            << "it is a folder, not a file";
    QTest::newRow("link to a folder") << "link to folder"
                                      << "it is a folder, not a file";
}

void SafeWriteTest::saveWritesOnlyRegularFiles()
{
    QFETCH(QString, kind);
    QFETCH(QString, refusal);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("PlendrixPrefs"));
    // The target sits beside the link in the same temporary folder, so both go when the folder
    // does.
    const QString target = path + QStringLiteral(" target");
    if (kind == u"file")
        QVERIFY(writeAll(path, "old"));
    else if (kind == u"link")
        QVERIFY(writeAll(target, "old") && QFile::link(target, path));
    else if (kind == u"dangling")
        QVERIFY(QFile::link(target, path));
    else if (kind != u"missing" && !makeNonList(kind, path))
        QSKIP("cannot make that kind of file here");
    const QFileInfo before(path);
    // Hidden and system entries are listed too, so a leftover temporary file with a dot name would
    // still show.
    const QDir::Filters everything =
        QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot;
    const QStringList entries = QDir(dir.path()).entryList(everything);

    QString error;
    // The writer replaces "old" with "new", and saveFile must return true exactly when no refusal
    // is expected.
    QCOMPARE(saveFile(
                 path, [](QIODevice &device) { device.write("new"); }, &error),
             refusal.isEmpty());
    // On success the error stays empty, because it must equal the empty refusal.
    QCOMPARE(error, refusal);
    const QFileInfo after(path);
    // A link stays a link; a refused save leaves the thing as it was.
    QCOMPARE(after.isSymLink(), before.isSymLink());
    if (refusal.isEmpty()) {
        QCOMPARE(readAll(path), QByteArray("new"));
        // The target holding "new" shows the write followed the link rather than replacing it with
        // a file.
        if (kind == u"link")
            QCOMPARE(readAll(target), QByteArray("new"));
    } else {
        // A refused save creates no regular file, and a folder stays a folder.
        QCOMPARE(after.isDir(), before.isDir());
        QCOMPARE(after.isFile(), false);
        QCOMPARE(after.exists(), true);
    }
    // No temporary file left beside it.
    if (kind != u"missing" && kind != u"dangling")
        QCOMPARE(QDir(dir.path()).entryList(everything), entries);
}

void SafeWriteTest::readsOnlyRegularFiles_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("refusal"); // empty: read
    QTest::newRow("regular file") << "file"
                                  << "";
    QTest::newRow("link to a regular file") << "link"
                                            << "";
    QTest::newRow("missing") << "missing"
                             << "it does not exist";
    QTest::newRow("link to nothing") << "dangling"
                                     << "it is a link to a file that does not exist";
    QTest::newRow("folder") << "folder"
                            << "it is a folder, not a file";
    const QString notRegular("it is not a regular file (it is a device, a FIFO or a socket)");
    QTest::newRow("FIFO") << "fifo" << notRegular;
    QTest::newRow("link to a FIFO") << "link to fifo" << notRegular;
    QTest::newRow("link to /dev/zero") << "zero" << notRegular;
    QTest::newRow("larger than the limit") << "large"
                                           << "it is larger than 64 KB";
}

// The preferences reader as the one sample of openRegularFile's readers.
void SafeWriteTest::readsOnlyRegularFiles()
{
    QFETCH(QString, kind);
    QFETCH(QString, refusal);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("PlendrixPrefs"));
    const QString target = path + QStringLiteral(" target");
    // Only the third line, the diet file name, is checked after reading.
    const QByteArray prefs("30,90\n10,20\nMine.dat\n");
    if (kind == u"file")
        QVERIFY(writeAll(path, prefs));
    else if (kind == u"link")
        QVERIFY(writeAll(target, prefs) && QFile::link(target, path));
    else if (kind == u"dangling")
        QVERIFY(QFile::link(target, path));
    else if (kind == u"large")
        QVERIFY(writeAll(path, prefs + QByteArray(PrefsByteLimit, '\n')));
    else if (kind != u"missing")
        QVERIFY(makeNonList(kind, path));

    QString error;
    const std::optional<Prefs> read = loadPrefsFile(path, &error);
    QCOMPARE(error, refusal);
    // A refusal yields no Prefs at all, never a partly read one.
    QCOMPARE(read.has_value(), refusal.isEmpty());
    if (read)
        QCOMPARE(read->dietfile, QStringLiteral("Mine.dat"));
}

void SafeWriteTest::failuresWordedForAPerson_data()
{
    QTest::addColumn<QString>("place"); // "file", "folder", "nowhere": what the path is
    QTest::addColumn<int>("errorNumber");
    QTest::addColumn<QString>("reason");
    // Several error numbers share one reason, so EACCES and EPERM both read as permission denied.
    QTest::newRow("permission") << "file" << EACCES << "permission denied";
    QTest::newRow("not permitted") << "file" << EPERM << "permission denied";
    QTest::newRow("disk full") << "file" << ENOSPC << "the disk is full";
#ifdef EDQUOT
    QTest::newRow("quota") << "file" << EDQUOT << "the disk is full";
#endif
    QTest::newRow("size limit") << "file" << EFBIG
                                << "the file would be larger than the system allows";
    QTest::newRow("read-only disk") << "file" << EROFS << "the disk can only be read, not written";
    QTest::newRow("missing") << "missing" << ENOENT << "it does not exist";
    QTest::newRow("missing folder")
        << "nowhere" << ENOENT << "the folder it belongs in does not exist";
    // With no error number at all, a missing parent folder is still found from the path itself.
    QTest::newRow("missing folder, nothing said")
        << "nowhere" << 0 << "the folder it belongs in does not exist";
    // A folder at the path outranks whatever error number is given.
    QTest::newRow("a folder, whatever was said")
        << "folder" << EACCES << "it is a folder, not a file";
    // An error number the code has no wording for falls back to quoting the system's own text.
    QTest::newRow("unknown") << "file" << 0 << "the system says \"Odd failure\"";
}

void SafeWriteTest::failuresWordedForAPerson()
{
    QFETCH(QString, place);
    QFETCH(int, errorNumber);
    QTemporaryDir dir;
    // Not const, because the "nowhere" row points it into a folder that is never made.
    QString path = dir.filePath(QStringLiteral("Diet.dat"));
    if (place == u"file")
        QVERIFY(writeAll(path, "x"));
    else if (place == u"folder")
        QVERIFY(QDir().mkpath(path));
    else if (place == u"nowhere")
        path = dir.filePath(QStringLiteral("gone/Diet.dat"));
    // QTEST compares the result with the row's "reason" column.
    QTEST(fileErrorReason(path, errorNumber, QStringLiteral("Odd failure")), "reason");
}

QTEST_GUILESS_MAIN(SafeWriteTest)
#include "tst_safewrite.moc"
