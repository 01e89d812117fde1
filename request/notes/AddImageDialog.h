#pragma once
// The "Add Image" dialog of the notes editor: an image file or address, its
// alignment or the element it becomes the background of, its size, and
// whether a file is embedded in the document.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QToolButton;

namespace omui {
class FileDialog;
}

class TAddImageForm : public QDialog {
    Q_OBJECT
public:
    explicit TAddImageForm(QWidget *parent = nullptr);

    void AlignBackgroundClick();
    void SelectFileBtnClick();
    // False keeps the dialog open: OK without a file name or an address.
    bool FormCloseQuery(int result) const;
    void done(int result) override;

    QLineEdit *FileNameEdit;
    QToolButton *SelectFileBtn;
    QLineEdit *URLEdit;
    QRadioButton *AlignInline;
    QRadioButton *AlignLeft;
    QRadioButton *AlignRight;
    QRadioButton *AlignBackground;
    QSpinBox *WidthEdit;
    QSpinBox *HeightEdit;
    QComboBox *ElementCombo;
    omui::FileDialog *FileOpenDialog1;
    QCheckBox *EmbedBox;
};

// The image address for a file name ("\" becomes "/", "file://" in front
// unless there) or, when the file name is empty, for a web address
// ("http://" in front unless it starts with http:// or https://).
QString ImageAddress(const QString &fileName, const QString &url);
// "left", "right" or empty (inline, background).
QString ImageAlignText(const TAddImageForm &form);
