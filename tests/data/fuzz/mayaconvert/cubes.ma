//Maya ASCII 2008 scene
createNode transform -n "hard";
createNode mesh -n "hardShape" -p "hard";
setAttr -s 8 ".vt[0:7]" -0.5 -0.5 0.5 0.5 -0.5 0.5 -0.5 0.5 0.5 0.5 0.5 0.5 -0.5 0.5 -0.5 0.5 0.5 -0.5 -0.5 -0.5 -0.5 0.5 -0.5 -0.5;
setAttr -s 12 ".ed[0:11]" 0 1 0 2 3 0 4 5 0 6 7 0 0 2 0 1 3 0 2 4 0 3 5 0 4 6 0 5 7 0 6 0 0 7 1 0;
setAttr -s 6 ".fc[0:5]" -type "polyFaces" f 4 0 5 -2 -5 f 4 1 7 -3 -7 f 4 2 9 -4 -9 f 4 3 11 -1 -11 f 4 -12 -10 -8 -6 f 4 10 4 6 8;
createNode transform -n "soft" -p "hard";
setAttr ".t" -type "double3" 1 2 3;
setAttr ".r" -type "double3" 10 20 30;
setAttr ".rp" -type "double3" 0.5 0 0;
createNode mesh -n "softShape" -p "soft";
setAttr -s 8 ".vt[0:7]" -0.5 -0.5 0.5 0.5 -0.5 0.5 -0.5 0.5 0.5 0.5 0.5 0.5 -0.5 0.5 -0.5 0.5 0.5 -0.5 -0.5 -0.5 -0.5 0.5 -0.5 -0.5;
setAttr -s 12 ".ed[0:11]" 0 1 1 2 3 1 4 5 1 6 7 1 0 2 1 1 3 1 2 4 1 3 5 1 4 6 1 5 7 1 6 0 1 7 1 1;
setAttr -s 6 ".fc[0:5]" -type "polyFaces" f 4 0 5 -2 -5 f 4 1 7 -3 -7 f 4 2 9 -4 -9 f 4 3 11 -1 -11 f 4 -12 -10 -8 -6 f 4 10 4 6 8;
setAttr ".pt[0:1]" 0 0 1 0 0 2;
