// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#include "ui/main_form.h"

#include "catalogue/block_file.h"
#include "catalogue/block_reader.h"
#include "ui/accessibility.h"
#include "ui/application.h"
#include "ui/captions.h"
#include "ui/desktop.h"
#include "ui/results_model.h"
#include "ui/search_layout.h"
#include "ui/window_font.h"
#include "ui/window_texts.h"

#include <QApplication>
#include <QComboBox>
#include <QFont>
#include <QIcon>

THullCatalogue Catalogue;
std::vector<TSearchHit> SearchHits;

namespace {

// The application's font for as long as it lives, then the one before.
class TApplicationFont {
public:
    explicit TApplicationFont(const QFont& font) : m_before(QApplication::font()) {
        QApplication::setFont(font);
    }
    ~TApplicationFont() { QApplication::setFont(m_before); }
    TApplicationFont(const TApplicationFont&) = delete;
    TApplicationFont& operator=(const TApplicationFont&) = delete;

private:
    QFont m_before;
};

} // namespace

TMainForm::TMainForm(QWidget* parent) : TMainForm(ownExecutablePath(), parent) {}

TMainForm::TMainForm(std::filesystem::path blockFile, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint),
      m_blockFile(std::move(blockFile)) {
    installAccessibleInterfaces();
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(captions::text(windowtexts::WindowCaption));
    // The taskbar button reads the application's title, not the window's caption.
    if (const TApplication* application = TApplication::instance())
        setWindowIconText(application->Title);
    setFont(windowFont());
    setFixedSize(searchlayout::DesignedWindowWidth, searchlayout::WindowHeight);
    std::vector<TIconFile> iconFiles;
    for (int size : {16, 32, 48, 64, 128})
        iconFiles.push_back(
            {QStringLiteral(":/icons/hullref_%1.png").arg(size), QSize(size, size)});
    iconFiles.push_back({QStringLiteral(":/icons/hullref.png"), QSize(256, 256)});
    setWindowIcon(iconFromFiles(std::move(iconFiles)));

    PageControl = new TPageControl(this);
    // Below a 4-pixel strip, the page control fills the window.
    PageControl->setGeometry(0, 4, width(), height() - 4);
    PageControl->setUsesScrollButtons(false);

    {
        // Qt lays out a new edit field's empty text in the application's font before the field
        // takes the window's. While the window is built the application's font is the window's,
        // so that no face is loaded that the window never shows; boxes and hints keep the
        // desktop's.
        const TApplicationFont buildFont(font());
        loadHullPictures();
        buildInfoPage();
        buildSearchPage();
        buildResultsPage();
        buildAboutPage();
        PageControl->setTabVisible(TabResults, false);
        PageControl->setCurrentWidget(TabInfo);
    }

    runHandler([this] { FormCreate(); });
}

TMainForm::~TMainForm() {
    FormDestroy();
}

std::function<void()> TMainForm::bound(void (TMainForm::*handler)(QObject*), QObject* sender) {
    return [this, handler, sender] { runHandler([&] { (this->*handler)(sender); }); };
}

TKeyPressHandler TMainForm::boundKey(void (TMainForm::*handler)(QObject*, char16_t&)) {
    return [this, handler](QObject* sender, char16_t& key) {
        runHandler([&] { (this->*handler)(sender, key); });
    };
}

void TMainForm::setActivePage(QWidget* page) {
    PageControl->setCurrentWidget(page); // the page control moves the focus
}

void TMainForm::FormCreate() {
    DrawHullPicture();
    Catalogue.SeriesNames = TStringList();
    Catalogue.SeriesDescriptions = TStringList();
    if (!LoadHullData())
        return;
    e_TypeChange(e_Type);
    SearchResultsModel->showTitles();
}

void TMainForm::FormDestroy() {
    // The table lets go of the hits before they go.
    SearchResultsModel->clearToBlankRow();
    SearchHits = std::vector<TSearchHit>();
    Catalogue.SeriesHulls = std::vector<THullCharacteristics>();
    Catalogue.SeriesDescriptions = TStringList();
    Catalogue.SeriesNames = TStringList();
}

bool TMainForm::LoadHullData() {
    if (loadHullBlock(m_blockFile, Catalogue) == TLoadResult::Loaded)
        return true;
    desktop::showMessageBox(nullptr, {QMessageBox::Critical,
                                      captions::text(windowtexts::DamagedCaption),
                                      captions::text(windowtexts::DamagedText),
                                      {captions::text(windowtexts::DamagedButton)}});
    requestEnd(1);
    return false;
}

int runProgram(TApplication& application) {
    return runProgram(application, ownExecutablePath());
}

int runProgram(TApplication& application, const std::filesystem::path& blockFile) {
    application.Title = captions::text(windowtexts::ApplicationTitle);
    QApplication::setApplicationName(QStringLiteral("hullref"));

    TMainForm MainForm(blockFile);
    // A damaged catalogue ends the program before its window is used.
    if (!application.terminated())
        MainForm.show();
    return application.Run();
}
