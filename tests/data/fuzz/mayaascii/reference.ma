//Maya ASCII 2008 scene
file -rdi 1 -ns "rock" -rfn "rockRN" "levels/ref.ma";
file -rdi 1 -ns "off" -dr 1 "ref.ma";
file -r -ns "rock" "ref.ma";
createNode reference -n "rockRN";
	setAttr ".ed" -type "dataReferenceEdits" 
		"rockRN"
		"rockRN" 4
		0 "|rock:r" "|x" "-s"
		2 "|rock:r" "translate" " -type \"double3\" 1 2 3"
		5 4 "rockRN" "|rock:r.v" "rockRN.phl[1]" ""
		5 0 "a" "b" "c" "d" "e" "f";
connectAttr "rockRN.phl[1]" "pCube1.v";
