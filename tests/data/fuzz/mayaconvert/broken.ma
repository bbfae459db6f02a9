//Maya ASCII 2008 scene
createNode transform -n "a" -p "b";
createNode transform -n "b" -p "a";
createNode mesh -n "m" -p "a";
setAttr -s 3 ".vt[0:2]" 0 0 0 1 0 0 0 1 0;
setAttr -s 3 ".ed[0:2]" 0 1 0 1 2 0 2 7 0;
setAttr ".fc[0]" -type "polyFaces" f 3 0 1 9;
