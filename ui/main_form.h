// SPDX-FileCopyrightText: 2026 The hullref authors
// SPDX-License-Identifier: MIT

#pragma once

// The unit Main: the one window of the program and the catalogue it shows.

#include "catalogue/hull_catalogue.h"
#include "catalogue/hull_search.h"
#include "ui/labeled_edit.h"
#include "ui/page_control.h"
#include "ui/pictures.h"
#include "ui/results_grid.h"

#include <QPixmap>
#include <QWidget>
#include <array>
#include <filesystem>
#include <functional>
#include <vector>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class TResultsModel;

// The catalogue, read once while the window is created and only read afterwards.
extern THullCatalogue Catalogue;
// The hits behind the rows of the results table: entry k - 1 belongs to row k.
extern std::vector<TSearchHit> SearchHits;

class TMainForm : public QWidget {
    Q_OBJECT
public:
    // The catalogue is read from the program's own executable.
    explicit TMainForm(QWidget* parent = nullptr);
    // The catalogue is read from the given file.
    explicit TMainForm(std::filesystem::path blockFile, QWidget* parent = nullptr);
    ~TMainForm() override;

    // Makes a page active; the focus follows to its first control if it was on the page left.
    void setActivePage(QWidget* page);

    TPageControl* PageControl;

    // Information page.
    QWidget* TabInfo;
    QGroupBox* GroupBox1;
    QLabel* Image1;
    QGroupBox* GroupBox2;
    QComboBox* e_Race;
    QGroupBox* GroupBox3;
    QComboBox* e_Type;
    QGroupBox* GroupBox4;
    QComboBox* e_Mod;
    QGroupBox* GroupBox5;
    TPlainLabel* DescrText;
    TLabeledEdit* eWeapons;
    TLabeledEdit* eArtf;
    TLabeledEdit* eCapacity;
    QLabel* Label1;
    TLabeledEdit* ePrice;
    QLabel* Label2;
    TLabeledEdit* eTime;
    TLabeledEdit* eProbability;
    QLineEdit* ePercent;
    QLabel* Label3;
    QGroupBox* EqBox;
    TReadOnlyCheckBox* cbRadar;
    TReadOnlyCheckBox* cbScanner;
    TReadOnlyCheckBox* cbDroid;
    TReadOnlyCheckBox* cbTractor;
    TReadOnlyCheckBox* cbShield;
    TReadOnlyCheckBox* cbAfterburn;

    // Search page.
    QWidget* TabSearch;
    QGroupBox* RaceBox;
    TCheckBox* cbMalok;
    TCheckBox* cbPeleng;
    TCheckBox* cbHuman;
    TCheckBox* cbFayan;
    TCheckBox* cbGhaal;
    TButton* AnyRaceBtn;
    QGroupBox* TypeBox;
    TCheckBox* cbRanger;
    TCheckBox* cbMilitary;
    TCheckBox* cbPirate;
    TCheckBox* cbTransport;
    TCheckBox* cbLiner;
    TCheckBox* cbDipl;
    TButton* AnyTypeBtn;
    TLabeledEdit* e1_Weapons;
    TLabeledEdit* e1_Artf;
    QGroupBox* Eq1Box;
    TCheckBox* cb1Radar;
    TCheckBox* cb1Scanner;
    TCheckBox* cb1Droid;
    TCheckBox* cb1Tractor;
    TCheckBox* cb1Shield;
    TCheckBox* cb1Afterburn;
    TButton* StartSearchBtn;

    // Results page.
    QWidget* TabResults;
    TResultsGrid* SearchResults;
    TResultsModel* SearchResultsModel;

    // About page.
    QWidget* TabAbout;
    QLabel* Label4;
    TLinkLabel* Label5;
    QLabel* Image2;
    TLinkLabel* Label6;

    // The hull picture list: race r and ship type t at r * ShipTypeCount + t.
    TImageList ImageList1;

    // Handlers.
    void FormCreate();
    void FormDestroy();
    void e_TypeChange(QObject* sender);
    void e_ModSelect(QObject* sender);
    void AnyRaceBtnClick(QObject* sender);
    void e1_WeaponsKeyPress(QObject* sender, char16_t& key);
    void e1_WeaponsExit(QObject* sender);
    void e1_ArtfExit(QObject* sender);
    void e1_WeaponsSubLabelClick(QObject* sender);
    void StartSearchBtnClick(QObject* sender);
    void SearchResultsDblClick(QObject* sender);
    void SearchResultsKeyPress(QObject* sender, char16_t& key);
    void Label5Click(QObject* sender);
    void Label6Click(QObject* sender);

    // False when the block is damaged: the program is then asked to end.
    bool LoadHullData();
    void DrawHullPicture();
    void ShowHullInfo(int race, int shipType, int series);

private:
    // A handler as the layout binds it: run through the one guard, so that what escapes it is
    // shown in the error box and the program goes on.
    std::function<void()> bound(void (TMainForm::*handler)(QObject*), QObject* sender);
    TKeyPressHandler boundKey(void (TMainForm::*handler)(QObject*, char16_t&));

    void buildInfoPage();
    void buildSearchPage();
    void buildResultsPage();
    void buildAboutPage();
    void loadHullPictures();

    std::filesystem::path m_blockFile;
    QPixmap m_image1Bitmap;
};

// The boxes of the search page's groups and of the information page's equipment, in the
// catalogue's order (the order of ui/captions.h): the pages and the tests go through these.
inline constexpr auto RaceBoxes = std::to_array<TCheckBox * TMainForm::*>(
    {&TMainForm::cbMalok, &TMainForm::cbPeleng, &TMainForm::cbHuman, &TMainForm::cbFayan,
     &TMainForm::cbGhaal});
inline constexpr auto TypeBoxes = std::to_array<TCheckBox * TMainForm::*>(
    {&TMainForm::cbRanger, &TMainForm::cbMilitary, &TMainForm::cbPirate, &TMainForm::cbTransport,
     &TMainForm::cbLiner, &TMainForm::cbDipl});
inline constexpr auto RequiredEquipmentBoxes = std::to_array<TCheckBox * TMainForm::*>(
    {&TMainForm::cb1Radar, &TMainForm::cb1Scanner, &TMainForm::cb1Droid, &TMainForm::cb1Tractor,
     &TMainForm::cb1Shield, &TMainForm::cb1Afterburn});
inline constexpr auto EquipmentBoxes = std::to_array<TReadOnlyCheckBox * TMainForm::*>(
    {&TMainForm::cbRadar, &TMainForm::cbScanner, &TMainForm::cbDroid, &TMainForm::cbTractor,
     &TMainForm::cbShield, &TMainForm::cbAfterburn});
static_assert(RaceBoxes.size() == RaceCount);
static_assert(TypeBoxes.size() == ShipTypeCount);
static_assert(RequiredEquipmentBoxes.size() == EquipmentCount);
static_assert(EquipmentBoxes.size() == EquipmentCount);

class TApplication;
// The program's main block: title, window, event loop; the exit status. The catalogue comes
// from the program's own executable unless a file is given.
int runProgram(TApplication& application);
int runProgram(TApplication& application, const std::filesystem::path& blockFile);
