// The program's command numbers: every menu item, tool bar button, context-menu item and routed
// command is named here, once. Menus, bars, the enable-state rules, the routing and the tests all
// use these names; a number of the command range written anywhere else fails the library map
// check (cmake/VtCheckDeps.cmake).
//
// The numbers are fixed: they are the ids of the menu and bar resources the program has always
// had, the enable-state rules are keyed by them, and wx ids are derived from them
// (core/gui/commandid.h). The program's own commands lie between 32660 and 33925; 57600 and
// above are the standard commands of the frame (file, edit, window, help, bars).
#pragma once

// ---- The bounds ---------------------------------------------------------------------------------
// The range in which a number is taken to be a command.
inline constexpr int kCommandRangeFirst = 32768;
inline constexpr int kCommandRangeLast = 59999;
// Where the frame's standard commands begin (their wx ids begin at 7000).
inline constexpr int kFirstStandardCommand = 57000;

// ---- Start and end screen of a screen group ------------------------------------------------------
// Of the editing views: open the screen group's start or end screen, making it when missing.
inline constexpr int kCommandEditStartScreen = 32660;
// Of the flowchart's start box: background, background sound, delete.
inline constexpr int kCommandStartScreenBackground = 32661;
inline constexpr int kCommandStartScreenSound = 32662;
inline constexpr int kCommandDeleteStartScreen = 32663;
inline constexpr int kCommandEditEndScreen = 32664;
// Of the flowchart's end box: background, background sound, delete.
inline constexpr int kCommandEndScreenBackground = 32665;
inline constexpr int kCommandEndScreenSound = 32666;
inline constexpr int kCommandDeleteEndScreen = 32667;
// Of the course tree's start and end screen items: background and background sound.
inline constexpr int kCommandTreeStartScreenBackground = 32668;
inline constexpr int kCommandTreeStartScreenSound = 32669;
inline constexpr int kCommandTreeEndScreenBackground = 32670;
inline constexpr int kCommandTreeEndScreenSound = 32671;
// Open the existing start or end screen ("編集" of the start and end boxes, double click).
inline constexpr int kCommandOpenStartScreen = 32672;
inline constexpr int kCommandOpenEndScreen = 32673;

// ---- Course (file menu) ---------------------------------------------------------------------------
inline constexpr int kCommandNewCourse = 32770;             // "教材の新規作成..."
inline constexpr int kCommandOpenCourse = 32771;            // "教材を開く..."
inline constexpr int kCommandCloseCourse = 32772;           // "教材を閉じる"
inline constexpr int kCommandSaveAll = 32773;               // "保存": every file being edited
inline constexpr int kCommandSaveAsScreenTemplate = 32774;  // "画面テンプレートとして保存"
inline constexpr int kCommandCleanUpCourse = 32775;         // "教材のｸﾘｰﾝｱｯﾌﾟ"
// "教材の動作確認" of the editing views: the flowchart view runs the course from its current box;
// the screen view hands it to the main window as kCommandCourseTestRun.
inline constexpr int kCommandFlowTestRun = 32776;
inline constexpr int kCommandCourseInfo = 32777;     // "教材基本情報..."
inline constexpr int kCommandVariableUsage = 32778;  // "評価変数の使用目的"
// The recent courses of the file menu, 0 to 3.
inline constexpr int kCommandRecentCourseFirst = 32780;
inline constexpr int kCommandRecentCourseLast = 32783;

// ---- Flowchart editing -----------------------------------------------------------------------------
// "削除" of the flowchart's selected boxes (and the Delete key) and of the screen's selected frames.
inline constexpr int kCommandDelete = 32800;
inline constexpr int kCommandSelectAllParts = 32801;     // select all
inline constexpr int kCommandEditFrame = 32802;          // "編集" of the screen view's selected frame
inline constexpr int kCommandChangeDescription = 32803;  // "説明の変更"
// The part commands, kCommandInsertExistingGroup to kCommandLineEndCourse one range.
inline constexpr int kCommandInsertExistingGroup = 32820;   // "既存画面群の追加"
inline constexpr int kCommandInsertExistingScreen = 32821;  // "既存画面の追加"
inline constexpr int kCommandEditPart = 32822;              // "ﾊﾟｰﾂの編集"
inline constexpr int kCommandRenamePart = 32823;            // "ﾊﾟｰﾂ名前変更..."
inline constexpr int kCommandGroupReturnValue = 32824;      // "画面群の戻り値"
inline constexpr int kCommandJoinArm = 32825;               // "分岐先の変更" / "指定位置"
inline constexpr int kCommandBranchConditions = 32826;      // "分岐条件の追加/削除..."
inline constexpr int kCommandInsertCourseJump = 32827;      // "他教材へのジャンプ"
inline constexpr int kCommandLineEndReturn = 32828;         // "親画面群へ戻る"
inline constexpr int kCommandLineEndJump = 32829;           // "画面群へジャンプ"
inline constexpr int kCommandLineEndCourse = 32830;         // "教材の終了"
inline constexpr int kCommandLineEndProperties = 33909;     // "ﾌﾟﾛﾊﾟﾃｨ..." of a line end
inline constexpr int kCommandLineEndRemove = 33910;         // "削除" of a line end

// ---- Screen editing ----------------------------------------------------------------------------------
inline constexpr int kCommandScreenBackground = 32870;  // "背景色"
inline constexpr int kCommandScreenSound = 32871;       // "背景音の設定を行う"
inline constexpr int kCommandScreenOptions = 32872;     // "ｵﾌﾟｼｮﾝ"
// The drawing tools, 0 select to 9 text, in tool order.
inline constexpr int kCommandDrawSelect = 32890;
inline constexpr int kCommandDrawLine = 32891;
inline constexpr int kCommandDrawPolyline = 32892;
inline constexpr int kCommandDrawRectangle = 32893;
inline constexpr int kCommandDrawRoundRectangle = 32894;
inline constexpr int kCommandDrawEllipse = 32895;
inline constexpr int kCommandDrawPolygon = 32896;
inline constexpr int kCommandDrawPie = 32897;
inline constexpr int kCommandDrawArc = 32898;
inline constexpr int kCommandDrawText = 32899;
// Frame insertion.
inline constexpr int kCommandInsertTextFrame = 32910;
inline constexpr int kCommandInsertDrawingFrame = 32911;
inline constexpr int kCommandInsertAnswerFrame = 32912;
inline constexpr int kCommandInsertPictureFrame = 32913;
inline constexpr int kCommandInsertMovieFrame = 32914;
inline constexpr int kCommandInsertWebFrame = 32917;
inline constexpr int kCommandInsertMessageFrame = 32918;
inline constexpr int kCommandInsertPasswordFrame = 32919;
inline constexpr int kCommandInsertAppletFrame = 32920;
// Stacking order.
inline constexpr int kCommandStackingList = 32921;  // "重なり順一覧"
inline constexpr int kCommandBringToFront = 32922;  // "最前面へ"
inline constexpr int kCommandSendToBack = 32923;    // "最背面へ"
inline constexpr int kCommandBringForward = 32924;  // "一つ前へ"
inline constexpr int kCommandSendBackward = 32925;  // "一つ後ろへ"
// Alignment of the selected frames, one range.
inline constexpr int kCommandAlignFirst = 32940;
inline constexpr int kCommandAlignLast = 32947;
inline constexpr int kCommandEditSource = 32962;     // the page's source
inline constexpr int kCommandClickAreas = 32963;     // "ｸﾘｯｸ領域"
inline constexpr int kCommandPreviewScreen = 32964;  // "プレビュー"

// ---- View menu --------------------------------------------------------------------------------------
inline constexpr int kCommandGrid = 33000;  // "ｸﾞﾘｯﾄﾞ"
// The seven tool bars, bar numbers 1 to 7 in this order.
inline constexpr int kCommandEditBar = 33010;
inline constexpr int kCommandGroupInsertBar = 33011;
inline constexpr int kCommandFrameInsertBar = 33012;
inline constexpr int kCommandStackingBar = 33013;
inline constexpr int kCommandDrawingBar = 33014;
inline constexpr int kCommandTextFormatBar = 33015;
inline constexpr int kCommandClickTextBar = 33016;
inline constexpr int kCommandTreePanel = 33020;  // "展開ﾂﾘｰﾊﾟﾈﾙ", bar number 9
// The zoom of the flowchart: 25, 50, 75, 100, 125, 150 and 200 per cent in this order.
inline constexpr int kCommandZoom25 = 33021;
inline constexpr int kCommandZoom50 = 33022;
inline constexpr int kCommandZoom75 = 33023;
inline constexpr int kCommandZoom100 = 33024;
inline constexpr int kCommandZoom125 = 33025;
inline constexpr int kCommandZoom150 = 33026;
inline constexpr int kCommandZoom200 = 33027;

// ---- Tools menu (settings and course files) ----------------------------------------------------------
inline constexpr int kCommandCourseCopy = 33200;          // "教材のｺﾋﾟｰ..."
inline constexpr int kCommandEnvironment = 33201;         // "環境設定/ﾕｰｻﾞ設定..."
inline constexpr int kCommandStyleSettings = 33203;       // "ｽﾀｲﾙ設定..."
inline constexpr int kCommandServerRegistration = 33204;  // register on the server
inline constexpr int kCommandCompressCourse = 33205;      // "教材の圧縮"
inline constexpr int kCommandExpandCourse = 33206;        // "教材の解凍"
inline constexpr int kCommandCloseAll = 33400;            // "すべて閉じる"

// ---- Properties, tree and context menus -----------------------------------------------------------------
inline constexpr int kCommandProperties = 33600;       // "ﾌﾟﾛﾊﾟﾃｨ" of the part or screen group
inline constexpr int kCommandFrameProperties = 33601;  // "ﾌﾟﾛﾊﾟﾃｨ..." of the screen view's frame
inline constexpr int kCommandRenameCourse = 33602;     // tree, course item: "名前の変更..."
// Tree, course item: "動作確認". Saves the course and runs the test of its main screen group in
// that group's flowchart (kCommandFlowTestRun there); the screen view's test run comes here too.
inline constexpr int kCommandCourseTestRun = 33603;
inline constexpr int kCommandTreeBranchConditions = 33604;  // tree: "分岐条件の追加/削除..."
inline constexpr int kCommandLearningControl = 33605;       // "学習制御"
inline constexpr int kCommandTreeEdit = 33606;              // tree: "編集"
// Insertion of a new part: screen group, screen, branch, question-set screen group, metafile screen
// group (kinds 5, 3, 4, 11, 12), one range.
inline constexpr int kCommandNewGroup = 33650;
inline constexpr int kCommandNewScreen = 33651;
inline constexpr int kCommandNewBranch = 33652;
inline constexpr int kCommandNewQuestionSet = 33653;
inline constexpr int kCommandNewMetafileGroup = 33654;
// The drawing bar's colour button.
inline constexpr int kCommandDrawingColours = 33660;
// The text format bar, kCommandTextFace to kCommandAlignRight.
inline constexpr int kCommandTextFace = 33666;  // "フォント"
inline constexpr int kCommandTextSize = 33667;  // "フォントサイズ"
inline constexpr int kCommandTextBold = 33668;
inline constexpr int kCommandTextItalic = 33669;
inline constexpr int kCommandTextUnderline = 33670;
inline constexpr int kCommandTextVertical = 33671;
inline constexpr int kCommandTextColour = 33672;
inline constexpr int kCommandTextBackColour = 33673;
inline constexpr int kCommandTextLineSpacing = 33674;
// The click-text bar and the text areas' context menu.
inline constexpr int kCommandAreaAnswerText = 33675;  // "回答文字指定..."
inline constexpr int kCommandAreaWebPage = 33676;     // "Webﾍﾟｰｼﾞ指定..."
inline constexpr int kCommandAreaObject = 33677;      // "ｵﾌﾞｼﾞｪｸﾄ指定..."
inline constexpr int kCommandAreaVariable = 33678;    // "評価変数表示..."
inline constexpr int kCommandTextSeparator = 33679;   // "仕切り線"
inline constexpr int kCommandTextRuby = 33680;        // "ﾙﾋﾞ"
inline constexpr int kCommandTextStyle = 33681;       // "スタイル"
inline constexpr int kCommandAlignLeft = 33682;
inline constexpr int kCommandAlignCenter = 33683;
inline constexpr int kCommandAlignRight = 33684;
// Tree items: rename, delete, properties.
inline constexpr int kCommandTreeRename = 33800;
inline constexpr int kCommandTreeDelete = 33801;
inline constexpr int kCommandTreeProperties = 33802;

// ---- Main window extras -----------------------------------------------------------------------------------
inline constexpr int kCommandPasteAtPoint = 33913;  // "貼り付け" of the screen's context menus
inline constexpr int kCommandCourseCsv = 33914;     // "教材情報CSV保存"
inline constexpr int kCommandMirnTemplate = 33916;  // "Mirnテンプレートの編集"
inline constexpr int kCommandPrintScreens = 33922;  // "画面の印刷"
inline constexpr int kCommandUploadCourse = 33923;  // "教材のアップロード"
// Tree, screen group and screen items: "ここから動作確認", the test run from that item.
inline constexpr int kCommandTreeTestRun = 33924;
inline constexpr int kCommandFindNext = 33925;  // find next (F3)

// ---- The frame's standard commands ------------------------------------------------------------------------
inline constexpr int kCommandFileNew = 57600;
inline constexpr int kCommandFileOpen = 57601;
inline constexpr int kCommandCloseWindow = 57602;         // "閉じる" (the document window in front)
inline constexpr int kCommandFileSave = 57603;
inline constexpr int kCommandPrint = 57607;
inline constexpr int kCommandPrintDirect = 57608;
inline constexpr int kCommandPrintPreview = 57609;
inline constexpr int kCommandClear = 57632;  // "削除" of the screen's selection
inline constexpr int kCommandCopy = 57634;
inline constexpr int kCommandCut = 57635;
inline constexpr int kCommandFind = 57636;
inline constexpr int kCommandPaste = 57637;
inline constexpr int kCommandReplace = 57641;
inline constexpr int kCommandSelectAll = 57642;
inline constexpr int kCommandUndo = 57643;
inline constexpr int kCommandRedo = 57644;
inline constexpr int kCommandArrangeIcons = 57649;
inline constexpr int kCommandCascade = 57650;
inline constexpr int kCommandTile = 57651;
inline constexpr int kCommandAbout = 57664;
inline constexpr int kCommandExit = 57665;
inline constexpr int kCommandHelpTopics = 57667;
inline constexpr int kCommandToolBar = 59392;    // has no rule, so it is always disabled
inline constexpr int kCommandStatusBar = 59393;  // also the status bar's window id
// The tool bars' window ids, bar numbers 1 to 7 in this order.
inline constexpr int kEditBarWindowId = 59412;
inline constexpr int kGroupInsertBarWindowId = 59413;
inline constexpr int kFrameInsertBarWindowId = 59414;
inline constexpr int kStackingBarWindowId = 59415;
inline constexpr int kDrawingBarWindowId = 59416;
inline constexpr int kTextFormatBarWindowId = 59417;
inline constexpr int kClickTextBarWindowId = 59418;

// ---- The question-set template editor's context menu ------------------------------------------------------
inline constexpr int kCommandMirnPickScreen = 32896;  // "参照": a screen template for the "画面" cell
inline constexpr int kCommandMirnPickImage = 32897;   // "参照": an image for the "問題" cell
inline constexpr int kCommandMirnInsertAnswer = 32898;  // group name + "を挿入"
inline constexpr int kCommandMirnCut = 32899;
inline constexpr int kCommandMirnCopy = 32900;
inline constexpr int kCommandMirnPaste = 32901;
inline constexpr int kCommandMirnClear = 32902;
