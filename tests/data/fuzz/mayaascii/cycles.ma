//Maya ASCII
createNode transform -n "a" -p "b";
createNode transform -n "b" -p "a";setAttr ".v" yes;
ÿ setAttr -s 1e300 ".x"; select "(paren \" text)";
