<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="ja_JP" sourcelanguage="en">
<context>
    <name>CommandLine</name>
    <message>
        <source>Usage: %1 [options]
QV8 purchase simulator; opens its window on the Wayland or X11 display.

Options:
  -h, --help     Show this help and exit.
  -v, --version  Show the version and exit.
</source>
        <extracomment>%1: the program&apos;s name. The options&apos; names stay as they are.</extracomment>
        <translation>使い方: %1 [オプション]
QV8 購入シミュレーション。
Wayland または X11 のディスプレイにウィンドウを開きます。

オプション:
  -h, --help     使い方とウィンドウのキー操作を表示して終了します。
  -v, --version  バージョンを表示して終了します。
</translation>
    </message>
    <message>
        <source>Unknown option %1.</source>
        <translation>不明なオプションです: %1</translation>
    </message>
    <message>
        <source>Unexpected value after %1.</source>
        <translation>%1 の後に予期しない値があります。</translation>
    </message>
    <message>
        <source>Unexpected argument %1.</source>
        <translation>予期しない引数です: %1</translation>
    </message>
    <message>
        <source>
In the window (copy, print and the comparison calculate first where needed):
  Ctrl+Return   %1: calculate, wherever the focus is
  Ctrl+Shift+C  %2: copy the result as text and as a table
  Ctrl+P        %3: print the result, or save it as a PDF file
  Ctrl+E        %4: every SKU&apos;s price side by side, with and without the subscription
  Ctrl+A        select all the text of the result box that has the focus
  right-click   a result box&apos;s menu: copy, select all, %2, %3, %4
</source>
        <extracomment>%1: the calculate button&apos;s caption; %2, %3, %4: the commands as the window&apos;s menus name them.</extracomment>
        <translation>
ウィンドウのキー操作（コピー、印刷、比較は必要なら先に計算します）:
  Ctrl+Return   %1: フォーカスがどこにあっても計算します。
  Ctrl+Shift+C  %2: 結果をテキストと表としてコピーします。
  Ctrl+P        %3: 結果を印刷するか、PDF ファイルに保存します。
  Ctrl+E        %4: すべての SKU の金額を並べて比べます
                （サブスクリプションに加入する場合と加入しない場合）。
  Ctrl+A        フォーカスのある結果欄の文字をすべて選択します。
  右クリック    結果欄のメニュー: コピー、すべてを選択、
                %2、%3、%4
</translation>
    </message>
</context>
<context>
    <name>Display</name>
    <message>
        <source>the Wayland display %1 (WAYLAND_DISPLAY)</source>
        <extracomment>%1: the value of WAYLAND_DISPLAY, in quotes.</extracomment>
        <translation>Wayland ディスプレイ %1（WAYLAND_DISPLAY）</translation>
    </message>
    <message>
        <source>the X11 display %1 (DISPLAY)</source>
        <extracomment>%1: the value of DISPLAY, in quotes.</extracomment>
        <translation>X11 ディスプレイ %1（DISPLAY）</translation>
    </message>
    <message>
        <source>cannot open %1</source>
        <extracomment>%1: a display, as &quot;the X11 display ... (DISPLAY)&quot; names it.</extracomment>
        <translation>%1を開けません</translation>
    </message>
    <message>
        <source>%1; %2</source>
        <extracomment>Two reasons in one line, one after the other.</extracomment>
        <translation>%1。%2</translation>
    </message>
    <message>
        <source>the Qt platform %1 (QT_QPA_PLATFORM) is not supported; %2 runs on &quot;wayland&quot; and &quot;xcb&quot;, and on &quot;offscreen&quot; for tests</source>
        <translation>Qt プラットフォーム %1（QT_QPA_PLATFORM）には対応していません。%2 は &quot;wayland&quot; と &quot;xcb&quot; で動作し、テスト用に &quot;offscreen&quot; でも動作します</translation>
    </message>
    <message>
        <source>no display: neither WAYLAND_DISPLAY nor DISPLAY is set; %1 needs a Wayland or X11 display</source>
        <translation>ディスプレイがありません: WAYLAND_DISPLAY も DISPLAY も設定されていません。%1 には Wayland か X11 のディスプレイが必要です</translation>
    </message>
    <message>
        <source>%1 does not answer</source>
        <extracomment>%1: a display, as &quot;the X11 display ... (DISPLAY)&quot; names it.</extracomment>
        <translation>%1が応答しません</translation>
    </message>
    <message>
        <source>Debian package %1</source>
        <translation>Debian パッケージ %1</translation>
    </message>
    <message>
        <source>there is no Qt platform plugin %1 (%2)</source>
        <extracomment>%1: the plugin&apos;s name, in quotes; %2: &quot;Debian package ...&quot; or QT_QPA_PLATFORM.</extracomment>
        <translation>Qt プラットフォームプラグイン %1 がありません（%2）</translation>
    </message>
    <message>
        <source>the Qt platform plugin %1 could not start: %2</source>
        <extracomment>%2: Qt&apos;s own message, in English.</extracomment>
        <translation>Qt プラットフォームプラグイン %1 を開始できません: %2</translation>
    </message>
    <message>
        <source>the Qt platform plugin %1 could not start</source>
        <translation>Qt プラットフォームプラグイン %1 を開始できません</translation>
    </message>
    <message>
        <source>%1; running on %2</source>
        <extracomment>%1: why a display was passed over; %2: the Qt platform the program runs on, in quotes.</extracomment>
        <translation>%1。%2 で動作します</translation>
    </message>
    <message>
        <source>no display: WAYLAND_DISPLAY and DISPLAY are empty; %1 needs a Wayland or X11 display</source>
        <translation>ディスプレイがありません: WAYLAND_DISPLAY と DISPLAY が空です。%1 には Wayland か X11 のディスプレイが必要です</translation>
    </message>
    <message>
        <source>no display: WAYLAND_DISPLAY is not set and DISPLAY is empty; %1 needs a Wayland or X11 display</source>
        <translation>ディスプレイがありません: WAYLAND_DISPLAY が設定されておらず、DISPLAY が空です。%1 には Wayland か X11 のディスプレイが必要です</translation>
    </message>
    <message>
        <source>no display: WAYLAND_DISPLAY is empty and DISPLAY is not set; %1 needs a Wayland or X11 display</source>
        <translation>ディスプレイがありません: WAYLAND_DISPLAY が空で、DISPLAY が設定されていません。%1 には Wayland か X11 のディスプレイが必要です</translation>
    </message>
</context>
<context>
    <name>ScaleFactor</name>
    <message>
        <source>QT_SCALE_FACTOR is %1, not a number above zero and at most %2</source>
        <translation>QT_SCALE_FACTOR の値 %1 は、ゼロより大きく %2 以下の数ではありません</translation>
    </message>
</context>
<context>
    <name>StartUp</name>
    <message>
        <source>no qtbase_ja.qm in %1 (package qt6-translations-l10n); Qt&apos;s own texts stay in English</source>
        <translation>%1 に qtbase_ja.qm がありません（パッケージ qt6-translations-l10n）。Qt 自身の文字列は英語のままです</translation>
    </message>
</context>
<context>
    <name>TerminalText</name>
    <message>
        <source>%1 (%2 characters)</source>
        <extracomment>%1: the start of a long text, in quotes; %2: its length.</extracomment>
        <translation>%1（%2 文字）</translation>
    </message>
</context>
</TS>
