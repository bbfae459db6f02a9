//Maya ASCII 2008 scene
createNode transform -n "mover";
createNode animCurveTL -n "mover_tx";
setAttr -s 3 ".ktv[0:2]" 1 0 1 0 25 4;
connectAttr "mover_tx.o" "mover.tx";
createNode transform -n "turner";
createNode animCurveTA -n "turner_ry";
setAttr -s 2 ".ktv[0:1]" 1 0 49 90;
connectAttr "turner_ry.o" "turner.ry";
createNode transform -n "zoom";
createNode camera -n "zoomShape" -p "zoom";
setAttr ".ncp" 0.5;
setAttr ".fcp" 500;
createNode animCurveTU -n "zoom_fl";
setAttr -s 2 ".ktv[0:1]" 1 25.4 25 12.7;
connectAttr "zoom_fl.o" "zoomShape.fl";
