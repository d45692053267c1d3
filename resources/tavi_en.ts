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
    <name>CBoundDialog</name>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
</context>
<context>
    <name>CDlgPropEclipse</name>
    <message>
        <source>椭圆属性</source>
        <translation>Ellipse Properties</translation>
    </message>
    <message>
        <source>椭圆半径X(mm)</source>
        <translation>Radius X (mm)</translation>
    </message>
    <message>
        <source>椭圆半径Y(mm)</source>
        <translation>Radius Y (mm)</translation>
    </message>
</context>
<context>
    <name>CDlgPropLineAdd</name>
    <message>
        <source>线段属性</source>
        <translation>Line Properties</translation>
    </message>
    <message>
        <source>终点与起点的距离X(mm)</source>
        <translation>End minus start X (mm)</translation>
    </message>
    <message>
        <source>终点与起点的距离Y(mm)</source>
        <translation>End minus start Y (mm)</translation>
    </message>
    <message>
        <source>线段长度(mm)</source>
        <translation>Length (mm)</translation>
    </message>
    <message>
        <source>线段角度(-180~180度)</source>
        <translation>Angle (-180~180 deg)</translation>
    </message>
</context>
<context>
    <name>CDlgPropRect</name>
    <message>
        <source>矩形属性</source>
        <translation>Rectangle Properties</translation>
    </message>
    <message>
        <source>矩形宽度X(mm)</source>
        <translation>Width X (mm)</translation>
    </message>
    <message>
        <source>矩形高度Y(mm)</source>
        <translation>Height Y (mm)</translation>
    </message>
</context>
<context>
    <name>CDlgPropTextAdd</name>
    <message>
        <source>文字属性</source>
        <translation>Text Properties</translation>
    </message>
    <message>
        <source>坐标X(mm)：</source>
        <translation>X (mm):</translation>
    </message>
    <message>
        <source>坐标Y(mm)：</source>
        <translation>Y (mm):</translation>
    </message>
    <message>
        <source>角度(-179~180度)：</source>
        <translation>Angle (-179~180 deg):</translation>
    </message>
    <message>
        <source>字体大小(0~9)：</source>
        <translation>Size (0~9):</translation>
    </message>
    <message>
        <source>文字内容：</source>
        <translation>Text:</translation>
    </message>
</context>
<context>
    <name>CDlgRefPos</name>
    <message>
        <source>参考点位置</source>
        <translation>Reference Point</translation>
    </message>
    <message>
        <source>等分点</source>
        <translation>Division point</translation>
    </message>
    <message>
        <source>距离起点固定长度(mm)</source>
        <translation>Length from start (mm)</translation>
    </message>
    <message>
        <source>距离终点固定长度(mm)</source>
        <translation>Length from end (mm)</translation>
    </message>
</context>
<context>
    <name>CDlgSegInfo</name>
    <message>
        <source>线段属性</source>
        <translation>Segment Properties</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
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
