#pragma once

#include <QPointer>
#include <QWidget>

#include <vector>

// Keeps the user from changing the program while a command walks it or a
// transfer reads it: the editor, the menu bar and the tool bars of its
// window (and with them every menu shortcut) are disabled until release().
class ProgramLock {
public:
    explicit ProgramLock(QWidget* editor);
    ~ProgramLock() { release(); }
    ProgramLock(const ProgramLock&) = delete;
    ProgramLock& operator=(const ProgramLock&) = delete;

    void release();

private:
    std::vector<QPointer<QWidget>> disabled_;
};
