<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<!-- English texts of the user interface. The command and menu texts are not here: the build
     writes them from the command and menu tables. -->
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>CAboutDlg</name>
    <message>
        <source>关于 TV</source>
        <translation>About TV</translation>
    </message>
    <message>
        <source>模板切割工作站</source>
        <translation>Template cutting workstation</translation>
    </message>
    <message>
        <source>版本 %1</source>
        <translation>Version %1</translation>
    </message>
    <message>
        <source>笔 · 刀 · 铣 · 钻</source>
        <translation>Pen · Knife · Milling · Drilling</translation>
    </message>
</context>
<context>
    <name>CMainFrame</name>
    <message>
        <source>机器控制面板</source>
        <translation>Machine control panel</translation>
    </message>
</context>
<context>
    <name>CMainStatusBar</name>
    <message>
        <source>就绪</source>
        <translation>Ready</translation>
    </message>
    <message>
        <source>坐标</source>
        <translation>Position</translation>
    </message>
</context>
<context>
    <name>CQtDialogService</name>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>另存为</source>
        <translation>Save As</translation>
    </message>
</context>
<context>
    <name>CSplashWnd</name>
    <message>
        <source>模板切割工作站</source>
        <translation>Template cutting workstation</translation>
    </message>
    <message>
        <source>笔 · 刀 · 铣 · 钻</source>
        <translation>Pen · Knife · Milling · Drilling</translation>
    </message>
</context>
</TS>
