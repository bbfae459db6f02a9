//Maya ASCII 2008 scene
//Name: mesh.ma
requires maya "2008";
currentUnit -l centimeter -a degree -t film;
createNode transform -n "pCube1";
	setAttr ".t" -type "double3" 0 1.5 -2;
	setAttr ".visibility" no;
createNode mesh -n "pCubeShape1" -p "pCube1";
	setAttr -k off ".v";
	setAttr ".uvst[0].uvsn" -type "string" "map1";
	setAttr -s 4 ".uvst[0].uvsp[0:3]" -type "float2" 0 0 1 0 1 1 0 1;
	setAttr -s 2 ".clst[0].clsp[0:1]" 1 0 0 1 0 1 0 1;
	setAttr -s 4 ".vt[0:3]"  -0.5 -0.5 0.5 0.5 -0.5 0.5
		-0.5 0.5 0.5 0.5 0.5 0.5;
	setAttr -s 4 ".ed[0:3]"  0 1 0 1 3 0 3 2 0 2 0 1e+002;
	setAttr -s 1 ".fc[0]" -type "polyFaces" 
		f 4 0 1 2 3
		mu 0 4 0 1 3 2
		mc 0 4 0 1 1 0;
createNode nurbsCurve -n "curveShape1";
	setAttr ".cc" -type "nurbsCurve" 1 1 0 no 3 2 0 1 2 0 0 0 1 2 3;
createNode camera -n "cam";
	setAttr ".fl" 50;
addAttr -ci true -sn "speed" -ln "speed" -dv 2.5 -at "double";
select -ne :lambert1;
	setAttr ".c" -type "float3" 0.5 0.5 0.5;
createNode shadingEngine -n "rockSG";
connectAttr "pCubeShape1.iog[0]" "rockSG.dsm" -na;
// End of mesh.ma
