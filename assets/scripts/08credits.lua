-- The credits: headings and entries scrolling up, then back to the title.

function initLevel(credits)
    credits:resetCreditsTime()
    credits:createHeading("Pebblewick")
    credits:createSpecialThanks("A demo made with the quarn engine")
    credits:createHeading("Programming")
    credits:createFreelancerEntry("Engine and game", "The quarn developers")
    credits:createHeading("Music")
    credits:createMusicEntry("Tape 06", "Generated tones")
    credits:createHeading("Thanks")
    credits:createSpecialThanks("Everyone who played")
    credits:addTime(4)
    credits:returnToIntro()
end
