#pragma once
// A folder on a full disk, for tests of saves that must fail whole. Where the test may mount a
// file system (root with the right to mount), the folder is a small tmpfs of its own that Fill
// fills to the last byte, so writes fail with ENOSPC. Elsewhere Fill sets the process's
// file-size limit to 0, so every write that would grow a file fails with EFBIG. Either way the
// write fails in the kernel, like on a real full disk.

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

class Full_Disk {
public:
    Full_Disk();
    ~Full_Disk();
    Full_Disk(const Full_Disk&) = delete;
    Full_Disk& operator=(const Full_Disk&) = delete;

    QString Folder() const { return dir_.path(); }
    bool Mounted() const { return mounted_; }
    // The system's text for the failing write ("No space left on device", or "File too large").
    QString Reason() const;
    // Writes a file in the folder (call it before Fill).
    void Put(const QString& name, const QByteArray& content) const;
    QByteArray Get(const QString& name) const;
    // Leaves room bytes free (whole pages on the mounted disk): a write may then go through in
    // part before it fails.
    void Fill(long long room = 0);
    void Unfill();

private:
    QTemporaryDir dir_;
    bool mounted_ = false;
    bool filled_ = false;
    unsigned long long old_limit_ = 0;
};
