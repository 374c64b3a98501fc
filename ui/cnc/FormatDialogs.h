#pragma once

#include "textops/FormatRun.h"

#include <QDialog>

class QCheckBox;
class QRadioButton;
class QSpinBox;

// "Blöcke neu nummerieren": which blocks get numbers, start, step and the
// separator.
class RenumberDialog : public QDialog {
    Q_OBJECT
public:
    explicit RenumberDialog(QWidget* parent = nullptr);
    RenumberSettings settings() const;

    QRadioButton* allBlocks() const { return all_; }
    QRadioButton* skipEmpty() const { return skip_; }
    QRadioButton* jumpTargets() const { return targets_; }
    QSpinBox* startEdit() const { return start_; }
    QSpinBox* stepEdit() const { return step_; }
    QCheckBox* spaceBox() const { return space_; }

private:
    QRadioButton* all_;
    QRadioButton* skip_;
    QRadioButton* targets_;
    QSpinBox* start_;
    QSpinBox* step_;
    QCheckBox* space_;
};

// "Zur Zeilennummer springen": a number, read as a block number "N…" or
// as the editor's own line count.
class LineNumberDialog : public QDialog {
    Q_OBJECT
public:
    explicit LineNumberDialog(QWidget* parent = nullptr);
    qint64 number() const;
    bool searchBlockNumbers() const;

    QSpinBox* numberEdit() const { return number_; }
    QRadioButton* blockNumbers() const { return blocks_; }
    QRadioButton* editorLines() const { return lines_; }

private:
    QSpinBox* number_;
    QRadioButton* blocks_;
    QRadioButton* lines_;
};
