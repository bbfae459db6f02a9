//Maya ASCII 2008 scene
createNode transform -n "t";
createNode mesh -n "tShape" -p "t";
setAttr -s 8 ".vt[0:7]" -0.5 -0.5 0.5 0.5 -0.5 0.5 -0.5 0.5 0.5 0.5 0.5 0.5 -0.5 0.5 -0.5 0.5 0.5 -0.5 -0.5 -0.5 -0.5 0.5 -0.5 -0.5;
setAttr -s 12 ".ed[0:11]" 0 1 1 2 3 1 4 5 1 6 7 1 0 2 1 1 3 1 2 4 1 3 5 1 4 6 1 5 7 1 6 0 1 7 1 1;
setAttr ".uvst[0].uvsn" -type "string" "map1";
setAttr -s 4 ".uvst[0].uvsp[0:3]" 0 0 1 0 0 1 1 1;
setAttr ".uvst[1].uvsp[0:0]" 0 0;
setAttr -s 6 ".fc[0:5]" -type "polyFaces" f 4 0 5 -2 -5 mu 0 4 0 1 3 2 f 4 1 7 -3 -7 f 4 2 9 -4 -9 f 4 3 11 -1 -11 f 4 -12 -10 -8 -6 f 4 10 4 6 8;
