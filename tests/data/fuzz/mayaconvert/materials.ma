//Maya ASCII 2008 scene
createNode transform -n "persp";
createNode camera -n "perspShape" -p "persp";
createNode transform -n "pCube1";
createNode mesh -n "pCubeShape1" -p "pCube1";
setAttr -s 8 ".vt[0:7]" -0.5 -0.5 0.5 0.5 -0.5 0.5 -0.5 0.5 0.5 0.5 0.5 0.5 -0.5 0.5 -0.5 0.5 0.5 -0.5 -0.5 -0.5 -0.5 0.5 -0.5 -0.5;
setAttr -s 12 ".ed[0:11]" 0 1 0 2 3 0 4 5 0 6 7 0 0 2 0 1 3 0 2 4 0 3 5 0 4 6 0 5 7 0 6 0 0 7 1 0;
setAttr -s 6 ".fc[0:5]" -type "polyFaces" f 4 0 5 -2 -5 f 4 1 7 -3 -7 f 4 2 9 -4 -9 f 4 3 11 -1 -11 f 4 -12 -10 -8 -6 f 4 10 4 6 8;
createNode transform -n "hidden";
setAttr ".v" no;
createNode transform -n "inner" -p "hidden";
createNode lambert -n "lambert2";
createNode file -n "file1";
setAttr ".ftn" -type "string" "C:/textures/rock.png";
createNode shadingEngine -n "lambert2SG";
connectAttr "file1.oc" "lambert2.c";
connectAttr "lambert2.oc" "lambert2SG.ss";
connectAttr "pCubeShape1.iog" "lambert2SG.dsm" -na;
