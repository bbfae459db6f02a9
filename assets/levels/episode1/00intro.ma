//Maya ASCII 2008 scene
//Name: 00intro.ma
//The title level: a yard with a few rocks that the title and the main
//menu are shown over.
requires maya "2008";
createNode transform -n "ground";
setAttr ".t" -type "double3" 0 -0.5 0;
addAttr -ci true -sn "collider" -ln "collider" -dt "string";
setAttr ".collider" -type "string" "box";
createNode mesh -n "groundShape" -p "ground";
setAttr -s 8 ".vt[0:7]" -30 -0.5 30 30 -0.5 30 -30 0.5 30 30 0.5 30 -30 0.5 -30 30 0.5 -30 -30 -0.5 -30 30 -0.5 -30;
setAttr -s 12 ".ed[0:11]" 0 1 0 2 3 0 4 5 0 6 7 0 0 2 0 1 3 0 2 4 0 3 5 0 4 6 0 5 7 0 6 0 0 7 1 0;
setAttr -s 6 ".fc[0:5]" -type "polyFaces" f 4 0 5 -2 -5 f 4 1 7 -3 -7 f 4 2 9 -4 -9 f 4 3 11 -1 -11 f 4 -12 -10 -8 -6 f 4 10 4 6 8;
createNode transform -n "pellix";
setAttr ".t" -type "double3" 0 0.1 0;
addAttr -ci true -sn "type" -ln "type" -dt "string";
setAttr ".type" -type "string" "pellix";
createNode transform -n "rock01";
setAttr ".t" -type "double3" -4 1.5 8;
addAttr -ci true -sn "cantcuttext" -ln "cantcuttext" -dt "string";
setAttr ".cantcuttext" -type "string" "Can't cut this!";
createNode mesh -n "rock01Shape" -p "rock01";
setAttr -s 8 ".vt[0:7]" -0.75 -1.5 0.75 0.75 -1.5 0.75 -0.75 1.5 0.75 0.75 1.5 0.75 -0.75 1.5 -0.75 0.75 1.5 -0.75 -0.75 -1.5 -0.75 0.75 -1.5 -0.75;
setAttr -s 12 ".ed[0:11]" 0 1 0 2 3 0 4 5 0 6 7 0 0 2 0 1 3 0 2 4 0 3 5 0 4 6 0 5 7 0 6 0 0 7 1 0;
setAttr -s 6 ".fc[0:5]" -type "polyFaces" f 4 0 5 -2 -5 f 4 1 7 -3 -7 f 4 2 9 -4 -9 f 4 3 11 -1 -11 f 4 -12 -10 -8 -6 f 4 10 4 6 8;
createNode transform -n "rock02";
setAttr ".t" -type "double3" 3 2.5 10;
addAttr -ci true -sn "cantcuttext" -ln "cantcuttext" -dt "string";
setAttr ".cantcuttext" -type "string" "Can't cut this!";
createNode mesh -n "rock02Shape" -p "rock02";
setAttr -s 8 ".vt[0:7]" -0.75 -2.5 0.75 0.75 -2.5 0.75 -0.75 2.5 0.75 0.75 2.5 0.75 -0.75 2.5 -0.75 0.75 2.5 -0.75 -0.75 -2.5 -0.75 0.75 -2.5 -0.75;
setAttr -s 12 ".ed[0:11]" 0 1 0 2 3 0 4 5 0 6 7 0 0 2 0 1 3 0 2 4 0 3 5 0 4 6 0 5 7 0 6 0 0 7 1 0;
setAttr -s 6 ".fc[0:5]" -type "polyFaces" f 4 0 5 -2 -5 f 4 1 7 -3 -7 f 4 2 9 -4 -9 f 4 3 11 -1 -11 f 4 -12 -10 -8 -6 f 4 10 4 6 8;
createNode transform -n "rock03";
setAttr ".t" -type "double3" 7 1.0 6;
addAttr -ci true -sn "cantcuttext" -ln "cantcuttext" -dt "string";
setAttr ".cantcuttext" -type "string" "Can't cut this!";
createNode mesh -n "rock03Shape" -p "rock03";
setAttr -s 8 ".vt[0:7]" -0.75 -1 0.75 0.75 -1 0.75 -0.75 1 0.75 0.75 1 0.75 -0.75 1 -0.75 0.75 1 -0.75 -0.75 -1 -0.75 0.75 -1 -0.75;
setAttr -s 12 ".ed[0:11]" 0 1 0 2 3 0 4 5 0 6 7 0 0 2 0 1 3 0 2 4 0 3 5 0 4 6 0 5 7 0 6 0 0 7 1 0;
setAttr -s 6 ".fc[0:5]" -type "polyFaces" f 4 0 5 -2 -5 f 4 1 7 -3 -7 f 4 2 9 -4 -9 f 4 3 11 -1 -11 f 4 -12 -10 -8 -6 f 4 10 4 6 8;
createNode transform -n "rock04";
setAttr ".t" -type "double3" -8 2.0 12;
addAttr -ci true -sn "cantcuttext" -ln "cantcuttext" -dt "string";
setAttr ".cantcuttext" -type "string" "Can't cut this!";
createNode mesh -n "rock04Shape" -p "rock04";
setAttr -s 8 ".vt[0:7]" -0.75 -2 0.75 0.75 -2 0.75 -0.75 2 0.75 0.75 2 0.75 -0.75 2 -0.75 0.75 2 -0.75 -0.75 -2 -0.75 0.75 -2 -0.75;
setAttr -s 12 ".ed[0:11]" 0 1 0 2 3 0 4 5 0 6 7 0 0 2 0 1 3 0 2 4 0 3 5 0 4 6 0 5 7 0 6 0 0 7 1 0;
setAttr -s 6 ".fc[0:5]" -type "polyFaces" f 4 0 5 -2 -5 f 4 1 7 -3 -7 f 4 2 9 -4 -9 f 4 3 11 -1 -11 f 4 -12 -10 -8 -6 f 4 10 4 6 8;
