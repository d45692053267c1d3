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
    <name>CDlgAddDrillTable</name>
    <message>
        <source>点阵设置</source>
        <translation>Drill Array</translation>
    </message>
    <message>
        <source>X向起点(mm)</source>
        <translation>Start X (mm)</translation>
    </message>
    <message>
        <source>Y向起点(mm)</source>
        <translation>Start Y (mm)</translation>
    </message>
    <message>
        <source>总列数(X向)</source>
        <translation>Columns (X)</translation>
    </message>
    <message>
        <source>每列点数(Y向)</source>
        <translation>Points per column (Y)</translation>
    </message>
    <message>
        <source>列距(X向)(mm)</source>
        <translation>Column pitch X (mm)</translation>
    </message>
    <message>
        <source>行距(Y向)(mm)</source>
        <translation>Row pitch Y (mm)</translation>
    </message>
    <message>
        <source>排列方式(0交错 1平行)</source>
        <translation>Arrangement (0 staggered, 1 parallel)</translation>
    </message>
</context>
<context>
    <name>CDlgDemoCtrl</name>
    <message>
        <source>模拟切割</source>
        <translation>Simulation</translation>
    </message>
    <message>
        <source>减速</source>
        <translation>Slower</translation>
    </message>
    <message>
        <source>加速</source>
        <translation>Faster</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
</context>
<context>
    <name>CDlgGetInput</name>
    <message>
        <source>输入</source>
        <translation>Input</translation>
    </message>
</context>
<context>
    <name>CDlgOLPV1</name>
    <message>
        <source>添加外框</source>
        <translation>Add Outer Frame</translation>
    </message>
    <message>
        <source>外框属性</source>
        <translation>Frame</translation>
    </message>
    <message>
        <source>左上圆角</source>
        <translation>Round top left</translation>
    </message>
    <message>
        <source>右上圆角</source>
        <translation>Round top right</translation>
    </message>
    <message>
        <source>左下圆角</source>
        <translation>Round bottom left</translation>
    </message>
    <message>
        <source>右下圆角</source>
        <translation>Round bottom right</translation>
    </message>
    <message>
        <source>上边距离(mm)</source>
        <translation>Top margin (mm)</translation>
    </message>
    <message>
        <source>下边距离(mm)</source>
        <translation>Bottom margin (mm)</translation>
    </message>
    <message>
        <source>左边距离(mm)</source>
        <translation>Left margin (mm)</translation>
    </message>
    <message>
        <source>右边距离(mm)</source>
        <translation>Right margin (mm)</translation>
    </message>
    <message>
        <source>圆角半径(mm)</source>
        <translation>Corner radius (mm)</translation>
    </message>
    <message>
        <source>外框路径顺时针</source>
        <translation>Frame path clockwise</translation>
    </message>
    <message>
        <source>剪口属性</source>
        <translation>Notches</translation>
    </message>
    <message>
        <source>剪口位置</source>
        <translation>Notch side</translation>
    </message>
    <message>
        <source>剪口间距(mm)</source>
        <translation>Notch spacing (mm)</translation>
    </message>
    <message>
        <source>剪口宽度(mm)</source>
        <translation>Notch width (mm)</translation>
    </message>
    <message>
        <source>剪口深度(mm)</source>
        <translation>Notch depth (mm)</translation>
    </message>
    <message>
        <source>圆弧剪口</source>
        <translation>Arc notches</translation>
    </message>
    <message>
        <source>剪口数量限制(0为不限制)</source>
        <translation>Notch limit (0 = no limit)</translation>
    </message>
    <message>
        <source>定位方框</source>
        <translation>Locating boxes</translation>
    </message>
    <message>
        <source>定位方框位置：</source>
        <translation>Box side:</translation>
    </message>
    <message>
        <source>与外框边界平行方向尺寸(mm)</source>
        <translation>Size along the frame side (mm)</translation>
    </message>
    <message>
        <source>与外框边界垂直方向尺寸(mm)</source>
        <translation>Size across the frame side (mm)</translation>
    </message>
    <message>
        <source>与外框中心的距离(mm)</source>
        <translation>Distance from the frame centre (mm)</translation>
    </message>
    <message>
        <source>与外框边界的距离(mm)</source>
        <translation>Distance from the frame border (mm)</translation>
    </message>
    <message>
        <source>定位方框短边用圆弧连接</source>
        <translation>Round the short sides of the boxes</translation>
    </message>
    <message>
        <source>保存参数到文件</source>
        <translation>Save to File...</translation>
    </message>
    <message>
        <source>从文件加载参数</source>
        <translation>Load from File...</translation>
    </message>
    <message>
        <source>创建外框</source>
        <translation>Create Frame</translation>
    </message>
</context>
<context>
    <name>CDlgOLPV2</name>
    <message>
        <source>添加外框</source>
        <translation>Add Outer Frame</translation>
    </message>
    <message>
        <source>外框左边距ol</source>
        <translation>Left margin ol</translation>
    </message>
    <message>
        <source>外框右边距or</source>
        <translation>Right margin or</translation>
    </message>
    <message>
        <source>外框下边距ob</source>
        <translation>Bottom margin ob</translation>
    </message>
    <message>
        <source>外框上边距ot</source>
        <translation>Top margin ot</translation>
    </message>
    <message>
        <source>外框右上倒角半径rt(输入0则无倒角)</source>
        <translation>Top right radius rt (0: no rounding)</translation>
    </message>
    <message>
        <source>外框右下角倒角半径rb(输入0则无倒角)</source>
        <translation>Bottom right radius rb (0: no rounding)</translation>
    </message>
    <message>
        <source>与外框的距离dx(输入0则无方框)</source>
        <translation>Box distance from the frame dx (0: no boxes)</translation>
    </message>
    <message>
        <source>与中心线的距离dy(输入0则无方框)</source>
        <translation>Box distance from the centre line dy (0: no boxes)</translation>
    </message>
    <message>
        <source>方框宽度w</source>
        <translation>Box width w</translation>
    </message>
    <message>
        <source>方框高度h</source>
        <translation>Box height h</translation>
    </message>
    <message>
        <source>方框短边用圆弧连接</source>
        <translation>Round the short sides of the boxes</translation>
    </message>
    <message>
        <source>卡槽宽度方向用圆弧连接</source>
        <translation>Round slot bottoms</translation>
    </message>
    <message>
        <source>卡槽倒角半径r</source>
        <translation>Slot radius r</translation>
    </message>
    <message>
        <source>卡槽深度d</source>
        <translation>Slot depth d</translation>
    </message>
    <message>
        <source>卡槽宽度w</source>
        <translation>Slot width w</translation>
    </message>
    <message>
        <source>卡槽距离st3(输入0则无此卡槽)</source>
        <translation>Slot spacing st3 (0: no slot)</translation>
    </message>
    <message>
        <source>卡槽距离st2(输入0则无此卡槽)</source>
        <translation>Slot spacing st2 (0: no slot)</translation>
    </message>
    <message>
        <source>卡槽距离st1(输入0则无此卡槽)</source>
        <translation>Slot spacing st1 (0: no slot)</translation>
    </message>
    <message>
        <source>卡槽距离sb1(输入0则无此卡槽)</source>
        <translation>Slot spacing sb1 (0: no slot)</translation>
    </message>
    <message>
        <source>卡槽距离sb2(输入0则无此卡槽)</source>
        <translation>Slot spacing sb2 (0: no slot)</translation>
    </message>
    <message>
        <source>卡槽距离sb3(输入0则无此卡槽)</source>
        <translation>Slot spacing sb3 (0: no slot)</translation>
    </message>
    <message>
        <source>保存参数到文件</source>
        <translation>Save to File...</translation>
    </message>
    <message>
        <source>从文件加载参数</source>
        <translation>Load from File...</translation>
    </message>
    <message>
        <source>创建外框</source>
        <translation>Create Frame</translation>
    </message>
</context>
<context>
    <name>CDlgOLPV3</name>
    <message>
        <source>添加外框</source>
        <translation>Add Outer Frame</translation>
    </message>
    <message>
        <source>外框属性</source>
        <translation>Frame</translation>
    </message>
    <message>
        <source>右上圆角</source>
        <translation>Round top right</translation>
    </message>
    <message>
        <source>右下圆角</source>
        <translation>Round bottom right</translation>
    </message>
    <message>
        <source>上边距离(mm)</source>
        <translation>Top margin (mm)</translation>
    </message>
    <message>
        <source>下边距离(mm)</source>
        <translation>Bottom margin (mm)</translation>
    </message>
    <message>
        <source>左边距离(mm)</source>
        <translation>Left margin (mm)</translation>
    </message>
    <message>
        <source>右边距离(mm)</source>
        <translation>Right margin (mm)</translation>
    </message>
    <message>
        <source>圆角半径(mm)</source>
        <translation>Corner radius (mm)</translation>
    </message>
    <message>
        <source>卡槽</source>
        <translation>Slot</translation>
    </message>
    <message>
        <source>与中心的距离d(mm)</source>
        <translation>Distance from centre d (mm)</translation>
    </message>
    <message>
        <source>宽度w(mm)</source>
        <translation>Width w (mm)</translation>
    </message>
    <message>
        <source>深度h(mm)</source>
        <translation>Depth h (mm)</translation>
    </message>
    <message>
        <source>倒角半径r(mm)</source>
        <translation>Radius r (mm)</translation>
    </message>
    <message>
        <source>圆弧槽底</source>
        <translation>Arc bottom</translation>
    </message>
    <message>
        <source>添加卡槽</source>
        <translation>Add Slot</translation>
    </message>
    <message>
        <source>删除卡槽</source>
        <translation>Delete Slot</translation>
    </message>
    <message>
        <source>保存参数到文件</source>
        <translation>Save to File...</translation>
    </message>
    <message>
        <source>从文件加载参数</source>
        <translation>Load from File...</translation>
    </message>
    <message>
        <source>创建外框</source>
        <translation>Create Frame</translation>
    </message>
</context>
<context>
    <name>CDlgParaMac</name>
    <message>
        <source>机器设置</source>
        <translation>Machine Settings</translation>
    </message>
    <message>
        <source>普通参数</source>
        <translation>General</translation>
    </message>
    <message>
        <source>空程时XY轴移动速度(1~5):</source>
        <translation>XY speed, idle moves (1~5):</translation>
    </message>
    <message>
        <source>绘图时XY轴移动速度(1~5):</source>
        <translation>XY speed, drawing (1~5):</translation>
    </message>
    <message>
        <source>切割时XY轴移动速度(1~5):</source>
        <translation>XY speed, cutting (1~5):</translation>
    </message>
    <message>
        <source>铣切时XY轴移动速度(5~200):</source>
        <translation>XY speed, milling (5~200):</translation>
    </message>
    <message>
        <source>画笔压力调整(10~90):</source>
        <translation>Pen pressure (10~90):</translation>
    </message>
    <message>
        <source>切刀压力调整(10~90):</source>
        <translation>Knife pressure (10~90):</translation>
    </message>
    <message>
        <source>Z轴位置</source>
        <translation>Z positions</translation>
    </message>
    <message>
        <source>Z轴空程位置(*0.1mm)(0~100):</source>
        <translation>Z idle position (*0.1mm)(0~100):</translation>
    </message>
    <message>
        <source>铣刀深度-SP3(*0.1mm)(100~400):</source>
        <translation>Milling depth SP3 (*0.1mm)(100~400):</translation>
    </message>
    <message>
        <source>铣刀深度-SP4(*0.1mm)(100~400):</source>
        <translation>Milling depth SP4 (*0.1mm)(100~400):</translation>
    </message>
    <message>
        <source>铣刀深度-SP5(*0.1mm)(100~400):</source>
        <translation>Milling depth SP5 (*0.1mm)(100~400):</translation>
    </message>
    <message>
        <source>铣刀深度-SP6(*0.1mm)(100~400):</source>
        <translation>Milling depth SP6 (*0.1mm)(100~400):</translation>
    </message>
    <message>
        <source>钻孔深度-SP7(*0.1mm)(100~400):</source>
        <translation>Drilling depth SP7 (*0.1mm)(100~400):</translation>
    </message>
    <message>
        <source>提示: 由于铣切顺序为SP6-&gt;SP5-&gt;SP4-&gt;SP3，所以</source>
        <translation>Note: the milling order is SP6-&gt;SP5-&gt;SP4-&gt;SP3,</translation>
    </message>
    <message>
        <source>要求铣刀深度SP3&gt;SP4&gt;SP5&gt;SP6</source>
        <translation>so the depths must be SP3&gt;SP4&gt;SP5&gt;SP6</translation>
    </message>
    <message>
        <source>笔架位置补偿(X)(*0.1mm)(0~100):</source>
        <translation>Pen holder offset X (*0.1mm)(0~100):</translation>
    </message>
    <message>
        <source>笔架位置补偿(Y)(*0.1mm)(0~100):</source>
        <translation>Pen holder offset Y (*0.1mm)(0~100):</translation>
    </message>
    <message>
        <source>刀架位置补偿(X)(*0.1mm)(0~100):</source>
        <translation>Knife holder offset X (*0.1mm)(0~100):</translation>
    </message>
    <message>
        <source>刀架位置补偿(Y)(*0.1mm)(0~100):</source>
        <translation>Knife holder offset Y (*0.1mm)(0~100):</translation>
    </message>
    <message>
        <source>X轴1m实际输出(*0.1mm)(9000~11000):</source>
        <translation>X output per 1 m (*0.1mm)(9000~11000):</translation>
    </message>
    <message>
        <source>Y轴1m实际输出(*0.1mm)(9000~11000):</source>
        <translation>Y output per 1 m (*0.1mm)(9000~11000):</translation>
    </message>
    <message>
        <source>转刀补偿(0~20)(*0.1mm):</source>
        <translation>Knife over-cut (0~20)(*0.1mm):</translation>
    </message>
    <message>
        <source>开始工作时自动开启气泵</source>
        <translation>Switch the air pump on when work starts</translation>
    </message>
    <message>
        <source>垂直度校正(50~150):</source>
        <translation>Squareness correction (50~150):</translation>
    </message>
    <message>
        <source>铣刀电机启动延时(0~20秒):</source>
        <translation>Milling motor start delay (0~20 s):</translation>
    </message>
    <message>
        <source>高级参数</source>
        <translation>Advanced</translation>
    </message>
    <message>
        <source>X轴行程(长度保护)(500~3000)(mm):</source>
        <translation>X travel (length protection)(500~3000)(mm):</translation>
    </message>
    <message>
        <source>Y轴行程(长度保护)(500~3000)(mm):</source>
        <translation>Y travel (length protection)(500~3000)(mm):</translation>
    </message>
    <message>
        <source>X轴每mm脉冲数(50~500):</source>
        <translation>X pulses per mm (50~500):</translation>
    </message>
    <message>
        <source>Y轴每mm脉冲数(50~500):</source>
        <translation>Y pulses per mm (50~500):</translation>
    </message>
    <message>
        <source>Z轴每mm脉冲数(500~5000):</source>
        <translation>Z pulses per mm (500~5000):</translation>
    </message>
    <message>
        <source>模板X向起点微调(0~30mm):</source>
        <translation>Template start adjustment X (0~30mm):</translation>
    </message>
    <message>
        <source>模板Y向起点微调(0~50mm):</source>
        <translation>Template start adjustment Y (0~50mm):</translation>
    </message>
    <message>
        <source>XY轴运动加速长度(25~160脉冲):</source>
        <translation>XY acceleration length (25~160 pulses):</translation>
    </message>
    <message>
        <source>机器IP(修改后重启生效)：</source>
        <translation>Machine IP (takes effect after restart):</translation>
    </message>
    <message>
        <source>保存参数</source>
        <translation>Save...</translation>
    </message>
    <message>
        <source>恢复参数</source>
        <translation>Restore...</translation>
    </message>
</context>
<context>
    <name>CDlgParaSoft</name>
    <message>
        <source>软件设置</source>
        <translation>Software Settings</translation>
    </message>
    <message>
        <source>显示相关</source>
        <translation>Display</translation>
    </message>
    <message>
        <source>编辑区域大小X(200~2000mm)</source>
        <translation>Table size X (200~2000mm)</translation>
    </message>
    <message>
        <source>编辑区域大小Y(200~2000mm)</source>
        <translation>Table size Y (200~2000mm)</translation>
    </message>
    <message>
        <source>SP1颜色</source>
        <translation>SP1 colour</translation>
    </message>
    <message>
        <source>SP2颜色</source>
        <translation>SP2 colour</translation>
    </message>
    <message>
        <source>SP3颜色</source>
        <translation>SP3 colour</translation>
    </message>
    <message>
        <source>SP4颜色</source>
        <translation>SP4 colour</translation>
    </message>
    <message>
        <source>SP5颜色</source>
        <translation>SP5 colour</translation>
    </message>
    <message>
        <source>SP6颜色</source>
        <translation>SP6 colour</translation>
    </message>
    <message>
        <source>钻孔颜色</source>
        <translation>Drill colour</translation>
    </message>
    <message>
        <source>选中时的颜色</source>
        <translation>Selected colour</translation>
    </message>
    <message>
        <source>裁片干涉时的颜色</source>
        <translation>Interference colour</translation>
    </message>
    <message>
        <source>复位</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>其它设置</source>
        <translation>Other</translation>
    </message>
    <message>
        <source>铣刀直径(50~800)(*0.01mm)</source>
        <translation>Cutter diameter (50~800)(*0.01mm)</translation>
    </message>
    <message>
        <source>裁片间最小距离(1~100mm)</source>
        <translation>Min. piece distance (1~100mm)</translation>
    </message>
    <message>
        <source>反复切割</source>
        <translation>Repeat cutting</translation>
    </message>
    <message>
        <source>切割内线时非闭合曲线优先</source>
        <translation>Open inner curves before closed ones</translation>
    </message>
    <message>
        <source>导入文件时平移至Xmin=0</source>
        <translation>Move imported drawing to Xmin=0</translation>
    </message>
    <message>
        <source>导入文件时平移至Ymin=0</source>
        <translation>Move imported drawing to Ymin=0</translation>
    </message>
    <message>
        <source>DXF文件导入</source>
        <translation>DXF import</translation>
    </message>
    <message>
        <source>DXF文件单位(1或10或40或100或400)</source>
        <translation>DXF unit (1, 10, 40, 100 or 400)</translation>
    </message>
    <message>
        <source>PLT文件导入</source>
        <translation>PLT import</translation>
    </message>
    <message>
        <source>PLT文件单位</source>
        <translation>PLT unit</translation>
    </message>
    <message>
        <source>导入plt后自动删除plt文件</source>
        <translation>Delete the PLT file after import</translation>
    </message>
    <message>
        <source>联机设置</source>
        <translation>Connection</translation>
    </message>
    <message>
        <source>主控板软件版本</source>
        <translation>Controller board version</translation>
    </message>
    <message>
        <source>联机方式</source>
        <translation>Link</translation>
    </message>
</context>
<context>
    <name>CDlgPlatformProp</name>
    <message>
        <source>蛇形线属性</source>
        <translation>Serpentine Line</translation>
    </message>
    <message>
        <source>平台X向长度(mm):</source>
        <translation>Platform length X (mm):</translation>
    </message>
    <message>
        <source>平台Y向长度(mm):</source>
        <translation>Platform length Y (mm):</translation>
    </message>
    <message>
        <source>间距(mm):</source>
        <translation>Pitch (mm):</translation>
    </message>
    <message>
        <source>折线方向(0X向 1Y向):</source>
        <translation>Direction (0 along X, 1 along Y):</translation>
    </message>
</context>
<context>
    <name>CDlgPropAddOft</name>
    <message>
        <source>添加/删除刀补</source>
        <translation>Add/Remove Tool Compensation</translation>
    </message>
    <message>
        <source>给所有外框线增加外刀补</source>
        <translation>Outside compensation on all frame lines</translation>
    </message>
    <message>
        <source>给所有内切线增加内刀补</source>
        <translation>Inside compensation on all inner cuts</translation>
    </message>
    <message>
        <source>提示：1 使用本软件添加的外框、开槽、定位孔已经计算了刀补，无需重复添加。</source>
        <translation>Note: 1 Frames, slots and locating boxes added by this program already allow for the cutter; do not add compensation to them again.</translation>
    </message>
    <message>
        <source>2 如已添加刀补，取消刀补功能，请取消选项，再点击确定。</source>
        <translation>2 To remove compensation that was added, clear the option and press OK.</translation>
    </message>
    <message>
        <source>3 如果刀具半径发生变化，请先取消刀补，然后重新添加。</source>
        <translation>3 When the cutter radius changes, remove the compensation first, then add it again.</translation>
    </message>
    <message>
        <source>4 在选线模式下，可对选中的闭合曲线单独添加或取消刀补。</source>
        <translation>4 In curve selection, compensation can be added to or removed from selected closed curves one by one.</translation>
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
    <name>CDlgPropLineCopy</name>
    <message>
        <source>曲线复制</source>
        <translation>Copy Curves</translation>
    </message>
    <message>
        <source>复制曲线的位置(0-X向 1-Y向 2-法向)</source>
        <translation>Copy direction (0-X 1-Y 2-diagonal)</translation>
    </message>
    <message>
        <source>复制曲线与原曲线的距离(mm)</source>
        <translation>Distance of the copy (mm)</translation>
    </message>
</context>
<context>
    <name>CDlgPropLineExpand</name>
    <message>
        <source>曲线延伸</source>
        <translation>Extend Curve</translation>
    </message>
    <message>
        <source>延伸线与原始曲线合并</source>
        <translation>Join the extensions to the curve</translation>
    </message>
    <message>
        <source>起点提前(-50~200mm):</source>
        <translation>Extend start (-50~200mm):</translation>
    </message>
    <message>
        <source>终点延伸(-50~200mm):</source>
        <translation>Extend end (-50~200mm):</translation>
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
    <name>CDlgPropSlot</name>
    <message>
        <source>输入槽宽</source>
        <translation>Slot Width</translation>
    </message>
    <message>
        <source>开槽端点圆弧连接</source>
        <translation>Round slot ends</translation>
    </message>
    <message>
        <source>请输入槽宽(0~50mm)</source>
        <translation>Slot width (0~50mm)</translation>
    </message>
    <message>
        <source>提示:</source>
        <translation>Note:</translation>
    </message>
    <message>
        <source>1 开槽路径需根据铣刀直径计算</source>
        <translation>1 The slot path allows for the cutter diameter</translation>
    </message>
    <message>
        <source>2 若槽宽设置小于铣刀直径,则实际槽宽为铣刀直径</source>
        <translation>2 A slot narrower than the cutter is cut as wide as the cutter</translation>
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
    <name>CDlgPwdInput</name>
    <message>
        <source>输入</source>
        <translation>Input</translation>
    </message>
    <message>
        <source>请输入密码：</source>
        <translation>Enter the password:</translation>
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
    <name>CMyDlgBar</name>
    <message>
        <source>机器状态</source>
        <translation>Machine State</translation>
    </message>
    <message>
        <source>工作控制</source>
        <translation>Job Control</translation>
    </message>
    <message>
        <source>单轴控制</source>
        <translation>Axis Control</translation>
    </message>
    <message>
        <source>加工刀具      笔号</source>
        <translation>Tools              Pen No.</translation>
    </message>
    <message>
        <source>画笔</source>
        <translation>Pen</translation>
    </message>
    <message>
        <source>切刀</source>
        <translation>Knife</translation>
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
